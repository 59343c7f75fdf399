/* Long and long long indexes into arrays whose element size is known only at
   run time, and the largest arrays the model allows. */
#include <stdio.h>

int pick(int n, int a[][n], long long i, int j) { return a[i][j]; }
int pick_long(int n, int a[][n], long i) { return a[i][n - 1]; }
int *advance(int n, int a[][n], long long i) { return *(a + i); }

static char largest[0xffff];

int main(void) {
  int grid[3][4];
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 4; j++) grid[i][j] = 10 * i + j;
  int failures = 0;
  if (pick(4, grid, 2LL, 1) != 21) failures++;
  if (pick(4, grid, 0LL, 3) != 3) failures++;
  if (pick_long(4, grid, 1L) != 13) failures++;
  if (*advance(4, grid, 2LL) != 20) failures++;
  if (sizeof largest != 0xffff || sizeof(char[0xffff]) != 65535u) failures++;
  largest[0xfffe] = 7;
  if (largest[0xfffe] != 7) failures++;
  printf("failures %d\n", failures);
  return failures;
}
