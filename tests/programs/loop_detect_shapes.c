/* Loops of every shape the loop detection meets: for, while and do loops,
   nested loops, exits by break, goto and return, continue, a loop entered
   in the middle by a goto, and loops whose last block is the function's. */
#include <stdio.h>

static int data[16] = {3, 1, 4, 1, 5, 9, 2, 6, 5, 3, 5, 8, 9, 7, 9, 3};

static int nested_break(int n, int y) {
  int s = 0, i, j;
  for (i = 0; i < n; i++) {
    for (j = 0; j < 16; j++) {
      if (data[j] == 9) break;
      s += data[j] * y;
    }
    if (s > 400) return s;
    s += y * 4;
  }
  return -s;
}

static int goto_exit(int limit) {
  int i, k = 0;
  for (i = 0; i < 16; i++) {
    int j = 0;
    while (j < i) {
      k += data[j];
      if (k > limit) goto out;
      j++;
    }
  }
  return k;
out:
  return 1000 + i;
}

static int enter_middle(int n) {
  int i = 0, steps = 0;
  if (n > 3) goto mid;
  while (i < n) {
    i += 2;
  mid:
    i++;
    steps++;
  }
  return i * 100 + steps;
}

static int do_and_continue(int n) {
  int s = 0, i = 0;
  do {
    i++;
    if (i % 3 == 0) continue;
    s += i;
  } while (i < n);
  return s;
}

static unsigned countdown(unsigned x) {
  unsigned r = 0;
  while (x) {
    r = r * 3 + (x & 1);
    x >>= 1;
  }
  return r;
}

static int triple(int n) {
  int a, b, c, s = 0;
  for (a = 0; a < n; a++)
    for (b = a; b < n; b++)
      for (c = b; c < n; c++) {
        if (c == 5) continue;
        s += a * b - c;
      }
  return s;
}

int main(void) {
  printf("%d %d %d\n", nested_break(0, 3), nested_break(3, 2), nested_break(9, 7));
  printf("%d %d %d\n", goto_exit(1000), goto_exit(30), goto_exit(0));
  printf("%d %d %d %d\n", enter_middle(0), enter_middle(3), enter_middle(5), enter_middle(-2));
  printf("%d %d %d\n", do_and_continue(0), do_and_continue(1), do_and_continue(10));
  printf("%u %u\n", countdown(0), countdown(0xB5u));
  printf("%d %d\n", triple(0), triple(8));
  return 0;
}
