/* Signed division and remainder by powers of two: they round toward zero, so a
   negative dividend is not a plain arithmetic shift or mask. Every integer
   width, dividends of both signs, divisors 1 to 2^(width-2). */
int printf(const char *, ...);

signed char sc[] = {0, 1, -1, 7, -7, 100, -100, 127, -128, 64, -64, 63, -63};
short ss[] = {0, 1, -1, 7, -7, 1000, -1000, 32767, -32768, 256, -256, 255, -255};
int si[] = {0, 1, -1, 9, -9, 12345, -12345, 32767, -32768, 4096, -4096, 4095, -4095};
long sl[] = {0, 1, -1, 9, -9, 1234567L, -1234567L, 2147483647L, -2147483647L - 1, 65536L, -65536L,
             65535L, -65535L};
long long sq[] = {0, 1, -1, 9, -9, 123456789012LL, -123456789012LL, 9223372036854775807LL,
                  -9223372036854775807LL - 1, 4294967296LL, -4294967296LL, 4294967295LL,
                  -4294967295LL};
#define N(a) (int)(sizeof a / sizeof a[0])

int bad;

/* The reference: repeated halving of the magnitude, rounding toward zero. */
long long ref_div(long long x, int k) {
  int neg = x < 0;
  unsigned long long m = neg ? 0 - (unsigned long long)x : (unsigned long long)x;
  m >>= k;
  return neg ? (long long)(0 - m) : (long long)m;
}

void check(const char *what, int i, int k, long long q, long long r, long long x) {
  long long wq = ref_div(x, k), wr = x - wq * ((long long)1 << k);
  if (q != wq || r != wr) {
    printf("%s[%d] / 2^%d: %lld %% %lld, expected %lld %% %lld\n", what, i, k, q, r, wq, wr);
    bad++;
  }
}

/* Constant divisors, so the compiler sees the power of two. */
#define BY(T, a, x, k) check(#T, i, k, (T)(x / (T)(1LL << k)), (T)(x % (T)(1LL << k)), x)
#define BY_SMALL(T, a, x) BY(T, a, x, 0); BY(T, a, x, 1); BY(T, a, x, 2); BY(T, a, x, 3); BY(T, a, x, 6)
#define BY_16(T, a, x) BY_SMALL(T, a, x); BY(T, a, x, 7); BY(T, a, x, 8); BY(T, a, x, 9); BY(T, a, x, 14)
#define BY_32(T, a, x) BY_16(T, a, x); BY(T, a, x, 15); BY(T, a, x, 16); BY(T, a, x, 17); BY(T, a, x, 30)
#define BY_64(T, a, x) BY_32(T, a, x); BY(T, a, x, 31); BY(T, a, x, 32); BY(T, a, x, 33); BY(T, a, x, 62)

int main(void) {
  int i;
  for (i = 0; i < N(sc); i++) { signed char x = sc[i]; BY_SMALL(signed char, sc, x); }
  for (i = 0; i < N(ss); i++) { short x = ss[i]; BY_16(short, ss, x); }
  for (i = 0; i < N(si); i++) { int x = si[i]; BY_16(int, si, x); }
  for (i = 0; i < N(sl); i++) { long x = sl[i]; BY_32(long, sl, x); }
  for (i = 0; i < N(sq); i++) { long long x = sq[i]; BY_64(long long, sq, x); }
  /* Compound assignments and a global operand. */
  for (i = 0; i < N(si); i++) {
    int a = si[i], b = si[i];
    a /= 8;
    b %= 8;
    check("int /=", i, 3, a, b, si[i]);
  }
  for (i = 0; i < N(sl); i++) {
    long a = sl[i], b = sl[i];
    a /= 65536L;
    b %= 65536L;
    check("long /=", i, 16, a, b, sl[i]);
  }
  /* A negative power of two divides with the opposite sign. */
  for (i = 0; i < N(si); i++)
    if (si[i] / -4 != -(long)(si[i] / 4) || si[i] % -4 != si[i] % 4) {
      printf("int[%d] / -4: %d %% %d\n", i, si[i] / -4, si[i] % -4);
      bad++;
    }
  printf("%d wrong\n", bad);
  return bad != 0;
}
