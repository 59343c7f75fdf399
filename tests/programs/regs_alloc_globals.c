/* Static and external variables in registers (with points-to analysis):
   only where no call and no pointer can reach them, stored back before
   the calls and dereferences that may, and before the function returns. */
#include <stdio.h>

int counter;
static int hits;
static long total;
int *alias_target;

static void bump(void) { counter += 100; }
static int peek(void) { return counter; }

/* The loop updates globals that nothing else reaches inside it. */
static void count_up(int n) {
  for (int i = 0; i < n; i++) {
    counter += i;
    hits ^= counter;
    counter += hits & 3;
    hits += counter & 12;
    total += counter - hits;
  }
}

/* A call between the updates reads and writes the global. */
static int with_calls(int n) {
  int seen = 0;
  for (int i = 0; i < n; i++) {
    counter += 2;
    if (i == 3) bump();
    seen += peek();
  }
  return seen;
}

/* A store through a pointer that may point to the global. */
static int through_pointer(int *p, int n) {
  int s = 0;
  for (int i = 0; i < n; i++) {
    counter += i;
    *p += 1;
    s += counter;
  }
  return s;
}

/* A local whose address is taken, updated through the pointer and by name. */
static int addressed(int n) {
  int x = 0;
  int *q = &x;
  for (int i = 0; i < n; i++) {
    x += i;
    *q ^= 1;
  }
  return x;
}

/* Recursion that counts its calls in a static. */
static int depth_calls;
static int descend(int n) {
  depth_calls++;
  if (n <= 0) return 0;
  return n + descend(n - 1) + (depth_calls & 1);
}

int main(void) {
  count_up(10);
  printf("%d %d %ld\n", counter, hits, total);
  int r = with_calls(6);
  printf("%d %d\n", r, counter);
  alias_target = &counter;
  r = through_pointer(alias_target, 5);
  printf("%d %d\n", r, counter);
  r = through_pointer(&hits, 4);
  printf("%d %d\n", r, hits);
  printf("%d\n", addressed(9));
  int d = descend(10);
  printf("%d %d\n", d, depth_calls);
  return 0;
}
