/* Differences of 3-byte pointers are longs: every byte is subtracted and
   the result is divided by the element size, also for objects beyond 64 KiB
   and across a bank. */
#include <stdio.h>

struct three { char c[3]; };

char a[40000u];
#ifdef __MHUGE
#define BIG 70000L
#else
#define BIG 20000L
#endif
char hc[BIG];
int hi[BIG];
struct three h3[BIG];

static long char_diff(char *p, char *q) { return p - q; }
static long int_diff(int *p, int *q) { return p - q; }
static long three_diff(struct three *p, struct three *q) { return p - q; }

int main(void) {
  long i = BIG - 1, j = 10;
  long results[] = {
      &a[39999] - a,
      char_diff(&a[39999], a),
      char_diff(a, &a[39999]),
      char_diff(&hc[i], &hc[j]),
      char_diff(&hc[j], &hc[i]),
      int_diff(&hi[i], hi),
      int_diff(hi, &hi[i]),
      int_diff(&hi[i], &hi[j]),
      three_diff(&h3[i], h3),
      three_diff(&h3[j], &h3[i]),
  };
  long expected[] = {39999, 39999, -39999, i - j, j - i, i, -i, i - j, i, j - i};
  int failures = 0;
  for (unsigned k = 0; k < sizeof results / sizeof results[0]; k++)
    if (results[k] != expected[k]) {
      printf("%u: %ld, expected %ld\n", k, results[k], expected[k]);
      failures++;
    }
  printf("%d failures\n", failures);
  return failures != 0;
}
