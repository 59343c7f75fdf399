/* Variable-length arrays when arguments are not passed in the accumulator:
   the stack pointer is restored at the end of each block, on break and on
   return, so that many calls leave the stack where it was. */
static int sum_vla(int n) {
  char v[n];
  int s = 0;
  for (int i = 0; i < n; i++) v[i] = (char)i;
  for (int i = 0; i < n; i++) s += v[i];
  return s;
}

static long nested(int n, int m) {
  long total = 0;
  for (int k = 0; k < 3; k++) {
    int a[n];
    for (int i = 0; i < n; i++) a[i] = i + k;
    {
      long b[m];
      for (int j = 0; j < m; j++) b[j] = a[j % n] * 2L;
      for (int j = 0; j < m; j++) total += b[j];
      if (k == 1) continue;
    }
    if (k == 2) break;
  }
  return total;
}

static int early_return(int n) {
  int a[n];
  for (int i = 0; i < n; i++) {
    a[i] = i;
    if (i == n / 2) return a[i];
  }
  return -1;
}

int main(void) {
  for (int round = 0; round < 500; round++) {
    if (sum_vla(10) != 45) return 1;
    if (early_return(9) != 4) return 2;
  }
  /* n = 4, m = 6: b holds 2 * (j % 4 + k) for k = 0, 1, 2. */
  if (nested(4, 6) != 2 * (3 * (0 + 1 + 2 + 3 + 0 + 1) + 6 * (0 + 1 + 2))) return 3;
  return 0;
}
