/* Pointers to variable-length rows step by the row size computed when the
   row type was declared: ++, --, +, -, +=, -=, [] and differences, also for
   2-D array parameters, typedefs and rows of rows. */
#include <stdio.h>
static int calls;
static int next(int v) { calls++; return v; }

static long walk(int n, int m, int a[n][m]) {
  long s = 0;
  printf("param sizeof *a=%d a[1]-a[0]=%d\n", (int)(sizeof *a / sizeof(int)), (int)(&a[1][0] - &a[0][0]));
  for (int (*r)[m] = a; r < a + n; r++) s += (*r)[m - 1];
  a++;
  s += a[0][0] * 1000L;
  a += 1;
  s += a[-1][1] * 100000L;
  return s;
}

static int rowp(int m, int (*row)[m], int k) {
  row += k;
  return (*row)[0] + (int)(row - (row - k));
}

int main(void) {
  int n = 3, m = 4;
  int a[n][m];
  for (int i = 0; i < n; i++) for (int j = 0; j < m; j++) a[i][j] = i * 10 + j;
  int (*row)[m] = a;
  m = 100;  /* the row type keeps its size of 4 */
  printf("%d\n", (int)(sizeof *row / sizeof(int)));
  ++row;
  printf("%d %d\n", (*row)[0], row[1][2]);
  long k = 1;
  printf("%d %d\n", row[k][3], (*(row - k))[1]);
  long long two = 2;
  printf("%d %d\n", (*(k + row))[2], (two - 1)[row - 1][1]);
  row = row + 1;
  printf("%d\n", (*row)[0]);
  row -= 2;
  printf("%d\n", **row);
  int (*end)[4] = (int (*)[4])&a[2][0];
  printf("%d\n", (int)(end - row));
  int (*q)[next(4)] = a + 1;
  q++; q++; q--;
  printf("%d calls=%d\n", (*q)[2], calls);
  m = 4;
  printf("%ld\n", walk(n, m, a));
  printf("%d\n", rowp(m, a, 2));
  typedef int R[m];
  m = 1;
  R *t = (R *)a;
  t++;
  printf("%d %d\n", (*t)[0], (int)(sizeof(R) / sizeof(int)));
  int b[2][n][4];
  for (int i = 0; i < 2; i++) for (int j = 0; j < n; j++) for (int l = 0; l < 4; l++) b[i][j][l] = i * 100 + j * 10 + l;
  int (*p3)[n][4] = b;
  p3++;
  printf("%d %d\n", (*p3)[2][3], (int)(sizeof *p3 / sizeof(int)));
  int (*p2)[4] = *p3;
  p2++;
  printf("%d\n", (*p2)[1]);
  return 0;
}
