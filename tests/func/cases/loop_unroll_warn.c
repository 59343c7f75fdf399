/* Loops whose counter starts past their end give "suspicious loop" once per
   function and stay loops; the counted loop beside them is unrolled. */
int a[8];

void two_suspicious(void) {
  int i = 10, j = 3;
  do a[i & 7]++; while (++i < 5);
  do a[j & 7]--; while (--j > 7);
}

void one_suspicious(void) {
  unsigned u = 9;
  do a[u & 7] += 2; while (++u <= 8);
}

int counted(void) {
  int i, s = 0;
  for (i = 0; i < 4; i++) s += a[i];
  return s + i;
}
