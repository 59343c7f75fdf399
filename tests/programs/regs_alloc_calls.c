/* Values kept in registers across calls: scratch registers saved around
   the call, callee-saved registers, recursion with several values live
   across the recursive calls, calls through pointers and library calls
   behind arithmetic. */
#include <stdio.h>

static int twice(int x) { return 2 * x; }
static int add3(int a, int b, int c) { return a + b + c; }
static long widen(int x) { return (long)x * 1000; }
int (*indirect)(int) = twice;

static int fib(int n) { return n < 2 ? n : fib(n - 1) + fib(n - 2); }

/* Several values live across both recursive calls. */
static long tree(int depth, int seed) {
  int left, right, mix;
  long below;
  if (depth == 0) return seed & 7;
  left = seed * 3 + 1;
  right = seed * 5 + 2;
  mix = left ^ right;
  below = tree(depth - 1, left & 255);
  below += tree(depth - 1, right & 255);
  return below + mix + left - right;
}

/* A loop whose counter, sum and bound are live across a call in every
   iteration. */
static int sum_calls(int n) {
  int i, s = 0, k = 7;
  for (i = 0; i < n; i++) {
    s += twice(i) + k;
    k = indirect(k) & 63;
  }
  return s + k;
}

/* Many values live across one call, more than the preserved registers. */
static int crowd(int a) {
  int v0 = a + 1, v1 = a * 2, v2 = a - 3, v3 = a ^ 5, v4 = a + 7, v5 = a * 3;
  int v6 = a - 11, v7 = a | 16, v8 = a + 19, v9 = a * 5, v10 = a - 23, v11 = a + 29;
  int v12 = a ^ 31, v13 = a + 37, v14 = a * 7, v15 = a - 41;
  int r = twice(a);
  return r + v0 + v1 + v2 + v3 + v4 + v5 + v6 + v7 + v8 + v9 + v10 + v11 + v12 + v13 + v14 + v15 +
         v0 * v15 - v1 * v14 + v2 * v13;
}

/* Long values and multiplications (library calls) between uses. */
static long longs(int n) {
  long acc = 1, step = 3;
  int i;
  for (i = 0; i < n; i++) {
    acc = acc * step + widen(i);
    step += i;
  }
  return acc ^ step;
}

int main(void) {
  printf("%d\n", fib(15));
  printf("%ld\n", tree(6, 3));
  printf("%d %d\n", sum_calls(10), sum_calls(0));
  printf("%d %d\n", crowd(5), crowd(-100));
  printf("%ld\n", longs(9));
  printf("%d\n", add3(twice(3), indirect(4), fib(7)));
  return 0;
}
