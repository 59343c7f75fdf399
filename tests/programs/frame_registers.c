/* Frames of functions whose locals mostly live in registers: deep recursion
   with stack arguments, many scalars, and address-taken locals mixed in. */
#include <stdio.h>

static int fib(int n) { return n < 2 ? n : fib(n - 1) + fib(n - 2); }

/* Many scalars that the allocator can keep in registers, plus stack
   arguments read after the frame is set up. */
static long mix(int a, int b, int c, int d, long e, int depth) {
  int s1 = a + b, s2 = b - c, s3 = c * 3, s4 = d ^ a, s5 = a & 7, s6 = b | 1;
  long acc = e;
  for (int i = 0; i < 4; i++) {
    acc += s1 * i + s2 - s3 + s4 * s5 - s6;
    s1 += s2;
    s2 ^= s3;
  }
  if (depth > 0) acc += mix(b, c, d, a, acc & 0xff, depth - 1);
  return acc + s1 + s2 + s3 + s4 + s5 + s6 + a + b + c + d;
}

static void bump(int *p, int by) { *p += by; }

/* One local in memory (its address is taken) among register locals; the
   recursion checks that each level keeps its own slot. */
static int chain(int n, int seed) {
  int here = seed * 2 + n;
  int keep = n * 7;
  int other = seed - n;
  bump(&here, n);
  if (n > 0) {
    int below = chain(n - 1, here & 0x3f);
    here += below;
  }
  bump(&here, 1);
  return (here + keep - other) & 0x7ff;
}

/* Locals of sibling blocks, each with its address taken in one branch. */
static int siblings(int k) {
  int r = 0;
  if (k & 1) {
    int a[3] = {k, k + 1, k + 2};
    int *p = a;
    r += p[0] + p[1] + p[2];
  } else {
    long b = k * 1000L;
    long *q = &b;
    *q += 5;
    r += (int)(*q / 10);
  }
  {
    char c = (char)(k + 'a');
    char *pc = &c;
    r += *pc;
  }
  return r;
}

int main(void) {
  printf("%d %d\n", fib(15), fib(20));
  printf("%ld\n", mix(3, 5, 7, 11, 13L, 40));
  printf("%d\n", chain(150, 3));
  int t = 0;
  for (int k = 0; k < 10; k++) t += siblings(k);
  printf("%d\n", t);
  return 0;
}
