/* A scratch register pair holding an element address is kept across a call of a
   function whose own code leaves it alone but whose callees change it: the
   function's recorded register use includes its calls. Line 14 of the output
   is the stored element (fffe). */
int putchar(int);
static int hd(unsigned d) { d &= 15u; return d < 10u ? (int)(48u + d) : (int)(87u + d); }
static void pw4(unsigned v) { putchar(hd(v >> 12)); putchar(hd(v >> 8)); putchar(hd(v >> 4)); putchar(hd(v)); }
static void pw(unsigned v) { pw4(v); putchar(10); }
static void pl4(unsigned long v) { pw4((unsigned)(v >> 16)); pw4((unsigned)v); }
static void pl(unsigned long v) { pl4(v); putchar(10); }
static void pq(unsigned long long v) { pl4((unsigned long)(v >> 32)); pl4((unsigned long)v); putchar(10); }
struct S { unsigned long m0; signed char m1; };
unsigned long long g1 = 12804773036636685740ULL;
unsigned long long *g2 = &g1;
unsigned char g3 = ((unsigned char)246);
unsigned g4 = 0xd452u;
short g5[2] = { ((short)836), ((short)2) };
unsigned g6 = 0xb844u;
char g7 = ((char)1);
static short f11(long a8) {
  unsigned char t10 = ((unsigned char)181);
  (a8 %= ((unsigned char)13));
  return (-(+2u));
}
static unsigned f15(long long a12, char a13) {
  unsigned long t14 = 624785618UL;
  return (a12 = f11(t14));
}
static unsigned f20(short a16, unsigned char a17, char a18) {
  return a16;
}
static void e24(char *p21, char v22) {
}
int main(void) {
  struct S l25 = { 0xfffffff3UL, ((signed char)-74) };
  unsigned l26 = 4664u;
  unsigned short l27[4] = { ((unsigned short)36308), ((unsigned short)65535), ((unsigned short)65523), ((unsigned short)53794) };
  char l28 = ((char)-19);
  short l29 = ((short)13280);
  int l30 = 0;
  long i31 = 0L;
  unsigned char i32 = ((unsigned char)0);
  unsigned i33 = 0u;
  unsigned i34 = 0u;
  (l27[((i31 | ((short)-18709))) & 3] = f15(((char)0), 0));
  pq(((unsigned long long)g1));
  pw(((unsigned)g3));
  pw(((unsigned)g4));
  pw(((unsigned)g5[0]));
  pw(((unsigned)g5[1]));
  pw(((unsigned)g6));
  pw(((unsigned)g7));
  pl(((unsigned long)l25.m0));
  pw(((unsigned)l25.m1));
  pw(((unsigned)l26));
  pw(((unsigned)l27[0]));
  pw(((unsigned)l27[1]));
  pw(((unsigned)l27[2]));
  pw(((unsigned)l27[3]));
  pw(((unsigned)l28));
  pw(((unsigned)l29));
  pw(((unsigned)l30));
  pl(((unsigned long)i31));
  pw(((unsigned)i32));
  pw(((unsigned)i33));
  pw(((unsigned)i34));
  return 0;
}
