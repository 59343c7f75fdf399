/* Loops with registers of their own: counters of nested loops, a variable
   of the whole function pushed out of its register inside a loop that
   needs the register more, loops left early, and loops under register
   pressure with values that live through them. */
#include <stdio.h>

int table[64];

static int nested(int n) {
  int total = 0, i, j;
  for (i = 0; i < n; i++)
    for (j = 0; j < i; j++) total += table[(i * 7 + j) & 63] - j;
  return total;
}

/* `outer` is used before and after the loop; the loop's counters and sum
   want registers more. */
static long displaced(int outer) {
  long s = outer;
  int a = outer * 3, b = outer - 4, c = outer ^ 9;
  for (int i = 0; i < 40; i++) {
    int t = table[i] + i;
    s += t * 2 - (i & 3);
    if (t > 1000) break;
  }
  return s + a + b + c + outer;
}

/* A search that leaves the loop by return from its middle. */
static int find(int value, int limit) {
  int i;
  for (i = 0; i < limit; i++)
    if (table[i] == value) return i;
  return -1;
}

/* More values live through the loop than there are registers. */
static int pressure(int x) {
  int a0 = x + 1, a1 = x + 2, a2 = x + 3, a3 = x + 4, a4 = x + 5, a5 = x + 6, a6 = x + 7;
  int a7 = x + 8, a8 = x + 9, a9 = x + 10, a10 = x + 11, a11 = x + 12, a12 = x + 13;
  int a13 = x + 14, a14 = x + 15, a15 = x + 16, a16 = x + 17, a17 = x + 18;
  int k, s = 0;
  for (k = 0; k < 12; k++) {
    s += a0 * k + a1 - a2 + (a3 ^ k) + a4 + a5 + a6 - a7 + a8 + a9 + a10 + a11 - a12 + a13 + a14 + a15 + a16 + a17;
    a0 += a17 & 3;
    a17 -= k;
  }
  return s + a0 + a17;
}

/* A while loop counting down and a do loop. */
static unsigned countdown(unsigned n) {
  unsigned steps = 0, v = n;
  while (v > 1) {
    v = (v & 1) ? 3 * v + 1 : v / 2;
    steps++;
  }
  do {
    steps += 2;
    n >>= 1;
  } while (n);
  return steps;
}

int main(void) {
  for (int i = 0; i < 64; i++) table[i] = (i * 37) % 101 - 20;
  printf("%d %d\n", nested(12), nested(1));
  printf("%ld %ld\n", displaced(5), displaced(-7));
  printf("%d %d %d\n", find(table[17], 64), find(12345, 64), find(table[3], 2));
  printf("%d %d\n", pressure(3), pressure(-50));
  printf("%u %u\n", countdown(27), countdown(1));
  return 0;
}
