/* Counting loops whose count is known only at run time, unrolled under
   -unroll-all: every count from 0 to past twice the factor, both
   directions, signed and unsigned ends near the limits of the type, and
   the counter's value after the loop. */
#include <stdio.h>

unsigned char buf[64];
unsigned check;

static void mix(unsigned v) { check = check * 31u + v; }

int up(int n) { int i, k = 0; for (i = 0; i < n; i++) k += i * 3 + 1; mix(k); return i; }
int up_from(int s, int n) { int i, k = 0; for (i = s; i < n; i++) k = k * 5 + i; mix(k); return i; }
int down(int n) { int i, k = 0; for (i = n; i > 0; i--) k = k * 3 + i; mix(k); return i; }
int down_to(int n, int e) { int i, k = 0; for (i = n; i > e; i--) k += i ^ 5; mix(k); return i; }
int up_le(int s) { int i, k = 0; for (i = s; i <= 20; i++) k += i; mix(k); return i; }
int down_ge(int s) { int i, k = 0; for (i = s; i >= -3; i--) k += i * i; mix(k); return i; }
unsigned uns(unsigned s, unsigned e) { unsigned u, k = 0; for (u = s; u < e; u++) k = k * 7u + u; mix(k); return u; }
unsigned uns_do(unsigned s, unsigned e) { unsigned u = s, k = 0; do { k += u; u++; } while (u < e); mix(k); return u; }
long longs(long s, long e) { long l, k = 0; for (l = s; l < e; l++) k += l; mix((unsigned)k); return l; }
int fill(int n) { int i; for (i = 0; i < n; i++) buf[i] = (unsigned char)(i + n); mix(buf[n / 2]); return i; }
int schar(signed char s, signed char e) { signed char c; int k = 0; for (c = s; c < e; c++) k += c; mix(k); return c; }

int main(void) {
  int n;
  long r = 0;
  for (n = 0; n <= 19; n++) {
    r = r * 3 + up(n);
    r = r * 3 + up_from(n - 7, n);
    r = r * 3 + down(n);
    r = r * 3 + down_to(n, n - 9);
    r = r * 3 + up_le(n);
    r = r * 3 + down_ge(n - 6);
    r = r * 3 + fill(n);
    r = r * 3 + schar((signed char)(n - 10), (signed char)(n & 7));
  }
  printf("mixed %lx %x\n", r, check);
  printf("uns %u %u %u\n", uns(65530u, 65535u), uns(100u, 90u), uns(0u, 17u));
  printf("uns_do %u %u %u\n", uns_do(65535u, 3u), uns_do(5u, 5u), uns_do(1u, 12u));
  printf("long %ld %ld\n", longs(-70000L, -69990L), longs(2147483640L, 2147483647L));
  printf("schar %d %d\n", schar(120, 127), schar(-128, -120));
  printf("check %x\n", check);
  return 0;
}
