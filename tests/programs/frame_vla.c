/* Functions with variable-length arrays keep the front end's frame; they
   call, and are called by, functions whose frames are laid out anew. */
#include <stdio.h>

static int plain(int a, int b) {
  int x = a * 3, y = b - a, z;
  int *p = &z;
  *p = x + y;
  return z + x;
}

static int with_vla(int n, int seed) {
  int before = seed + 1;
  int v[n];
  int after = seed * 2;
  for (int i = 0; i < n; i++) v[i] = plain(i, seed) + before;
  int s = 0;
  for (int i = 0; i < n; i++) s += v[i] - after;
  if (n > 1) s += with_vla(n - 1, s & 0xf);
  return s & 0x7fff;
}

static int nested_vla(int rows, int cols) {
  int total = 0;
  for (int r = 1; r <= rows; r++) {
    char line[cols + r];
    for (int c = 0; c < cols + r; c++) line[c] = (char)(c + r);
    for (int c = 0; c < cols + r; c++) total += line[c];
  }
  return total;
}

/* A pointer to a variable-length row in a function that allocates none. */
static long rows_sum(int n, int m, int (*a)[m]) {
  int (*rows)[m] = a;
  long s = 0;
  for (int i = 0; i < n; i++)
    for (int j = 0; j < m; j++) s += rows[i][j] * (i + 1);
  return s;
}

static int grid[3][5] = {{1, 2, 3, 4, 5}, {6, 7, 8, 9, 10}, {11, 12, 13, 14, 15}};

int main(void) {
  printf("%d\n", with_vla(12, 5));
  printf("%d\n", nested_vla(6, 9));
  printf("%d\n", plain(7, 40));
  printf("%ld\n", rows_sum(3, 5, grid));
  return 0;
}
