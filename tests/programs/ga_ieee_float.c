/* IEEE floats reach their arithmetic by address, so the allocator keeps
   them out of a and a/x: the function compiles and computes. */
#include <stdio.h>
#include <stdint.h>

/* Each relation that holds adds its own bit: compare(2.5, -0.75) gives 8 + 16 + 32 = 56, the
   swapped call 1 + 2 + 8 = 11. */
static int compare(float a, float b) {
  return (a < b) * 1 + (a <= b) * 2 + (a == b) * 4 + (a != b) * 8 + (a >= b) * 16 + (a > b) * 32;
}

static void print_fixed(float x) {
  int32_t whole, fraction;
  if (x < 0) {
    putchar('-');
    x = -x;
  }
  whole = (int32_t)x;
  fraction = (int32_t)((x - (float)whole) * 10000.0f + 0.5f);
  printf("%ld.%04ld\n", (long)whole, (long)fraction);
}

/* Sums twelve terms of the alternating series x - x^3/3 + x^5/5 - ... for x = 1/n. */
static float arctan_inverse(int n) {
  float x = 1.0f / n, power = x, sum = 0, x2 = x * x;
  for (int k = 0; k < 12; k++) {
    float term = power / (2 * k + 1);
    sum += k % 2 ? -term : term;
    power *= x2;
  }
  return sum;
}

/* Works from the highest coefficient down to c[0]: for x = 2 the four coefficients in main take r
   through 1, 2.25, 2.5 and 6.5. */
static float horner(const float *c, int n, float x) {
  float r = 0;
  while (n-- > 0) r = r * x + c[n];
  return r;
}

int main(void) {
  static const float coefficients[] = {1.5f, -2.0f, 0.25f, 1.0f};
  float a = 2.5f, b = -0.75f;
  float pi = 4 * (4 * arctan_inverse(5) - arctan_inverse(239));
  printf("%ld\n", (long)(pi * 10000));
  printf("%ld %ld\n", (long)(horner(coefficients, 4, 2.0f) * 16), (long)(horner(coefficients, 4, -1.5f) * 16));
  printf("%ld %ld\n", (long)((a + b) * 16), (long)(a * a * a * a * 16));
  printf("%d %d\n", compare(a, b), compare(b, a));
  print_fixed(-3.25f);
  return 0;
}
