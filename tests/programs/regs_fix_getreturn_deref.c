/* A call's result stored through a pointer that lives in a register the
   callee changes: the pointer is reloaded after the call, and the result
   must be stored through the reloaded pointer, not the changed register.
   find() is defined after its caller (it may change every scratch
   register); mix() before its caller (its recorded register use counts). */
#include <stdio.h>

static char g = 5;
static long h;
static char *find(int k);

static int run(int k) {
  char *l7 = 0;
  char *l6 = &g;
  char **l8 = k & 1 ? &l7 : &l6;
  *l8 = find(k);
  int t = (*l8 == &g) + (*l8 != 0);
  if (*l8) t += **l8;
  if (*l8 == &g) t += 7;
  return t + (*l8 != 0) + (l6 == &g) + (l7 == 0);
}

static long mix(long a, long b, int c) {
  long x = a ^ b;
  int y = c != 0;
  long z = (x | 1) < b;
  h |= z + y;
  return x + z;
}

static long run_long(int k) {
  long v1 = 1, v2 = 2;
  long *p = k & 1 ? &v1 : &v2;
  *p = mix(k, 7, k);
  long t = *p + (*p > 3) + (*p == 6);
  if (*p & 1) t += *p;
  return t + v1 * 10 + v2 * 100;
}

static char *find(int k) {
  h = mix(k, 3, k) + mix(h, k, 0);
  return k > 2 ? &g : 0;
}

int main(void) {
  int r = run(1) + run(5);
  long s = run_long(1) + run_long(4);
  printf("%d %ld %ld\n", r, s, h);
  return 0;
}
