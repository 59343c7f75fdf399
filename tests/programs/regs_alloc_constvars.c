/* Constants that the allocator may keep in registers: loops that store,
   pass and compare the same constants again and again, constants live
   across calls, and constants of several sizes. */
#include <stdio.h>

static int sink[32];
static long lsink[8];
static int calls;

static int take(int a, int b) {
  calls++;
  return a * 3 + b;
}

static int stores(int n) {
  int i, s = 0;
  for (i = 0; i < n; i++) {
    sink[i & 31] = 1234;
    sink[(i + 5) & 31] = 1234;
    s += take(1234, i) + 1234;
  }
  return s;
}

static long longs(int n) {
  long acc = 0;
  for (int i = 0; i < n; i++) {
    lsink[i & 7] = 100000L;
    acc += 100000L - lsink[(i + 1) & 7];
    if (acc > 100000L) acc -= 70000L;
  }
  return acc;
}

static unsigned mixed(unsigned x) {
  unsigned char c = 200;
  unsigned r = 0;
  while (x > 7) {
    r += (x & 0xF0F0u) + c;
    x -= 7;
    c ^= 0x5A;
  }
  return r + x + c;
}

int main(void) {
  int s = stores(20);
  printf("%d %d\n", s, calls);
  printf("%ld\n", longs(30));
  printf("%u %u\n", mixed(1000), mixed(3));
  for (int i = 0; i < 32; i++)
    if (sink[i] != 1234 && sink[i] != 0) printf("bad %d\n", i);
  return 0;
}
