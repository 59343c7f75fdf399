/* Run-time dimensions of parameters are evaluated on entry: the row of
   m[n][n] is n ints long, also through a prototype with other names. */
int trace(int n, int m[n][n]) { return m[1][1] + sizeof(m[0]); }
int other(int k, int a[k][k]);
int other(int n, int a[n][n]) { return a[n - 1][0]; }
int use(void) {
  int a[4][4];
  return trace(4, a) + other(4, a);
}
