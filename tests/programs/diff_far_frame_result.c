/* expected output: as in the .expected file (g4[0] is 00000000); kd -O1 printed 3fc00000 for it: the
   long result of f11 (in A and X) was stored through a pointer kept more than 255 bytes up the
   stack, and fetching that pointer through X overwrote the result's high word. Reduced by
   run.py (--size 2, seed 310). */
int putchar(int);
static int hd(unsigned d) { d &= 15u; return d < 10u ? (int)(48u + d) : (int)(87u + d); }
static void pw4(unsigned v) { putchar(hd(v >> 12)); putchar(hd(v >> 8)); putchar(hd(v >> 4)); putchar(hd(v)); }
static void pw(unsigned v) { pw4(v); putchar(10); }
static void pl4(unsigned long v) { pw4((unsigned)(v >> 16)); pw4((unsigned)v); }
static void pl(unsigned long v) { pl4(v); putchar(10); }
static void pq(unsigned long long v) { pl4((unsigned long)(v >> 32)); pl4((unsigned long)v); putchar(10); }
struct S { unsigned long long m0; char m1; unsigned short m2; signed char m3; };
int g1[2] = { (-11), (-32767) };
unsigned long long g2[4] = { 12348495139061036777ULL, 943432849805472688ULL, 0xa97077340afa0b4bULL, 0xfffffffffffffffcULL };
int *g3 = g1;
long g4[8] = { (-721458723L), 147287429L, (-13L), (-1038009681L), 8L, (-398046912L), 688003196L, 600663539L };
signed char g5[2] = { ((signed char)13), ((signed char)36) };
long *g6 = g4;
static long f11(unsigned short a8, short a9) {
  return ((signed char)0);
}
static int f15(char a12, char a13, signed char a14) {
  return 0ULL;
}
int main(void) {
  char l20 = ((char)2);
  long l21 = 1352292029L;
  struct S l22 = { 2ULL, ((char)6), ((unsigned short)0), ((signed char)4) };
  long i23 = 0L;
  signed char i24 = ((signed char)0);
  unsigned i25 = 0u;
  unsigned i26 = 0u;
  (g4[(((2272079683UL & i24) < g6[(g6[(g6[(g2[(0) & 3]) & 7]) & 7]) & 7])) & 7] &= g4[(l21) & 7]);
  (g6[(g5[(g3[(0L) & 1]) & 1]) & 7] = (f15((0L && g4[(0) & 7]), (((unsigned)l20) & (g2[(((unsigned char)0)) & 3] = g3[(g6[(g1[(1) & 1]) & 7]) & 1])), (1L & i23)) ? ((g5[(((unsigned char)0)) & 1] << (g6[(((unsigned char)1)) & 7] & 15)) / g6[(g6[(i26) & 7]) & 7]) : g5[(1u) & 1]));
  (g6[((g5[(((signed char)0)) & 1] & ((int)(((unsigned)g1[(l21) & 1]) - ((unsigned)((char)65)))))) & 7] = f11(0L, 0L));
  pw(((unsigned)g1[0]));
  pw(((unsigned)g1[1]));
  pq(((unsigned long long)g2[0]));
  pq(((unsigned long long)g2[1]));
  pq(((unsigned long long)g2[2]));
  pq(((unsigned long long)g2[3]));
  pl(((unsigned long)g4[0]));
  pl(((unsigned long)g4[1]));
  pl(((unsigned long)g4[2]));
  pl(((unsigned long)g4[3]));
  pl(((unsigned long)g4[4]));
  pl(((unsigned long)g4[5]));
  pl(((unsigned long)g4[6]));
  pl(((unsigned long)g4[7]));
  pw(((unsigned)g5[0]));
  pw(((unsigned)g5[1]));
  pw(((unsigned)l20));
  pl(((unsigned long)l21));
  pq(((unsigned long long)l22.m0));
  pw(((unsigned)l22.m1));
  pw(((unsigned)l22.m2));
  pw(((unsigned)l22.m3));
  pl(((unsigned long)i23));
  pw(((unsigned)i24));
  pw(((unsigned)i25));
  pw(((unsigned)i26));
  return 0;
}
