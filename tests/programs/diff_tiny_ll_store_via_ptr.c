/* expected output: the 2nd line (g1[1]) is ffffffffffff8000; kd -O0 -mtiny prints
   422b5345e2ae969a (g1[1] unchanged: the 64-bit result of f8 is not stored through g2).
   Large model is right. Reduced by run.py; smaller variants pass. */
int putchar(int);
static int hd(unsigned d) { d &= 15u; return d < 10u ? (int)(48u + d) : (int)(87u + d); }
static void pw4(unsigned v) { putchar(hd(v >> 12)); putchar(hd(v >> 8)); putchar(hd(v >> 4)); putchar(hd(v)); }
static void pw(unsigned v) { pw4(v); putchar(10); }
static void pl4(unsigned long v) { pw4((unsigned)(v >> 16)); pw4((unsigned)v); }
static void pl(unsigned long v) { pl4(v); putchar(10); }
static void pq(unsigned long long v) { pl4((unsigned long)(v >> 32)); pl4((unsigned long)v); putchar(10); }
long long g1[4] = { 6LL, 4767996190122743450LL, (-5639445344670600890LL), (-9223372036854775807LL) };
long long *g2 = g1;
unsigned long g3 = 0xffffffedUL;
unsigned char g4 = ((unsigned char)251);
static unsigned long long f8(long long a5) {
  long t6 = (-20L);
  short t7 = ((short)-32768);
  (a5 %= 2L);
  return (t6 &= t7);
}
int main(void) {
  char l9[4] = { ((char)8), ((char)13), ((char)25), ((char)79) };
  unsigned long l10 = 4UL;
  signed char l11 = ((signed char)102);
  long l12 = (-425463734L);
  int i14 = 0;
  unsigned char i15 = ((unsigned char)0);
  signed char i16 = ((signed char)0);
  long i17 = 0L;
  if (0) {
  } else {
    (g2[(((unsigned char)1)) & 3] = f8(0L));
  }
  pq(((unsigned long long)g1[0]));
  pq(((unsigned long long)g1[1]));
  pq(((unsigned long long)g1[2]));
  pq(((unsigned long long)g1[3]));
  pl(((unsigned long)g3));
  pw(((unsigned)g4));
  pw(((unsigned)l9[0]));
  pw(((unsigned)l9[1]));
  pw(((unsigned)l9[2]));
  pw(((unsigned)l9[3]));
  pl(((unsigned long)l10));
  pw(((unsigned)l11));
  pl(((unsigned long)l12));
  pw(((unsigned)i14));
  pw(((unsigned)i15));
  pw(((unsigned)i16));
  pl(((unsigned long)i17));
  return 0;
}
