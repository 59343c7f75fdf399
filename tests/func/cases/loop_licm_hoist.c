/* Loop-invariant code motion: y * 4 goes before the loop; a volatile read
   and a division that the loop may skip stay inside; a loop entered in
   the middle is left alone (warning 175 once). */
volatile int v;
int out[8];

int times_four(int y, int n) {
  int i, s = 0;
  for (i = 0; i < n; i++) s += y * 4 + i;
  return s;
}

int volatile_read(int n) {
  int i, s = 0;
  for (i = 0; i < n; i++) s += v;
  return s;
}

int skipped_division(int n, int a, int d) {
  int i = 0, q = 0;
  for (;;) {
    if (i >= n) break;
    q += a / d;
    i++;
  }
  return q;
}

int middle(int n, int y) {
  int i = 0, s = 0;
  if (n > 5) goto inside;
  while (i < n) {
    s += y * 5;
  inside:
    i++;
  }
  if (n > 6) goto inside;
  return s;
}
