/* -O2 (mask 447): several passes; a counter that is only incremented dies,
   stores through pointers stay, the division of a long becomes a call. */
int sum(const int *p, int n) {
  int s = 0, i = 0, steps = 0;
  while (i < n) {
    s += p[i];
    steps++;
    i++;
  }
  return s;
}
long ratio(long a, long b) { return a / b + (a << 2); }
int pick(int c) {
  switch (c) {
    case 3: case 4: case 5: return 1;
  }
  return 0;
}
