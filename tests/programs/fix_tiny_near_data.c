/* The tiny model places a static array of most of the near area in bank 0,
   and indexes rows of run-time length with long and long long indexes. */
#include <stdio.h>

int pick(int n, int a[][n], long long i, int j) { return a[i][j]; }
int pick_long(int n, int a[][n], long i) { return a[i][n - 1]; }

static char large[48000];

int main(void) {
  int grid[3][4];
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 4; j++) grid[i][j] = 10 * i + j;
  int failures = 0;
  if (pick(4, grid, 2LL, 1) != 21) failures++;
  if (pick_long(4, grid, 1L) != 13) failures++;
  volatile long last = sizeof large - 1;
  large[0] = 3;
  large[last] = 7;
  if (large[0] + large[last] != 10 || sizeof large != 48000u) failures++;
  printf("failures %d\n", failures);
  return failures;
}
