/* A variable the allocator keeps in the accumulator survives the ICs that
   only read it: a shift, an and, a test and a compare of it. */
#include <stdio.h>

unsigned t[4];

void build(void) {
  for (unsigned i = 0; i < 4; i++) t[i] = (i & 1) ? 0x100 ^ (i >> 1) : i >> 1;
}

unsigned long wide[4];

void build_wide(void) {
  for (unsigned long v = 0; v < 4; v++) wide[v] = (v & 1) ? v << 17 : v + 0x10000;
}

int count_odd(const unsigned *p, int n) {
  int odd = 0;
  for (int k = 0; k < n; k++)
    if (p[k] & 1) odd++;
  return odd;
}

int main(void) {
  build();
  build_wide();
  for (int k = 0; k < 4; k++) printf("%x ", t[k]);
  printf("\n");
  for (int k = 0; k < 4; k++) printf("%lx ", wide[k]);
  printf("\n%d\n", count_odd(t, 4));
  return 0;
}
