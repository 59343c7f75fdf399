/* Loops whose counter serves only their exit test: partial unrolling keeps
   one step that adds the steps of the whole group, and the loop that stays
   counts down to zero; the counter still ends with its own final value. */
#include <stdio.h>

volatile long events;

int up(void) { int i; for (i = 0; i < 1000; i++) events++; return i; }
int up_step(void) { int i; for (i = -500; i <= 700; i += 3) events += 2; return i; }
long down_long(void) { long i; for (i = 100000L; i > 0; i -= 7) events++; return i; }
unsigned down_uns(void) { unsigned u; for (u = 65000u; u >= 300u; u -= 11) events++; return u; }
unsigned char bytes(void) { unsigned char c; for (c = 0; c != 250; c++) events++; return c; }
int dead_after(void) { int i; long k = events; for (i = 0; i < 300; i++) events++; return (int)(events - k); }
int small(void) { int i; for (i = 0; i < 40; i++) events++; return i; }
int once_more(int n) { int i, j; for (j = 0; j < n; j++) for (i = 0; i < 90; i++) events++; return i + j; }

int main(void) {
  long a, b;
  a = up(); b = events; printf("up %ld %ld\n", a, b);
  a = up_step(); b = events; printf("up_step %ld %ld\n", a, b);
  a = down_long(); b = events; printf("down_long %ld %ld\n", a, b);
  a = (long)down_uns(); b = events; printf("down_uns %ld %ld\n", a, b);
  a = bytes(); b = events; printf("bytes %ld %ld\n", a, b);
  a = dead_after(); b = events; printf("dead_after %ld %ld\n", a, b);
  a = small(); b = events; printf("small %ld %ld\n", a, b);
  a = once_more(3); b = events; printf("once_more %ld %ld\n", a, b);
  return 0;
}
