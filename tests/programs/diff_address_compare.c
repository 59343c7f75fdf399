/* Relational comparisons with an address constant on either side: the
   constant on the left reverses the comparison, and both operands compare as
   addresses of the same array (no sign, the full pointer width). */
int printf(const char *, ...);

int g[6];
struct { char c; long l[4]; } s;
static char buf[300];
int bad;

void expect(const char *what, int got, int want) {
  if (got != want) {
    printf("%s: %d, expected %d\n", what, got, want);
    bad++;
  }
}

/* Every relation with the constant on the left and on the right. */
#define REL(name, K, q, lt, eq)                      \
  expect(name " K <  q", (K) < (q), (lt));           \
  expect(name " K <= q", (K) <= (q), (lt) || (eq));  \
  expect(name " K >  q", (K) > (q), !(lt) && !(eq)); \
  expect(name " K >= q", (K) >= (q), !(lt));         \
  expect(name " K == q", (K) == (q), (eq));          \
  expect(name " K != q", (K) != (q), !(eq));         \
  expect(name " q <  K", (q) < (K), !(lt) && !(eq)); \
  expect(name " q <= K", (q) <= (K), !(lt));         \
  expect(name " q >  K", (q) > (K), (lt));           \
  expect(name " q >= K", (q) >= (K), (lt) || (eq))

int in_range(const int *p) { return &g[1] <= p && p < &g[5]; }
int branch_le(const int *q) {
  if (&g[2] <= q) return 1;
  return 0;
}
int branch_gt(const char *q) {
  if (&buf[200] > q) return 1;
  return 0;
}

int main(void) {
  int i;
  int *q;
  char *c;
  long *lp;
  for (i = 0; i < 6; i++) {
    q = &g[i];
    REL("&g[2] vs &g[i]", &g[2], q, 2 < i, i == 2);
    REL("g vs &g[i]", g, q, 0 < i, i == 0);
    REL("g + 6 vs &g[i]", g + 6, q, 0, 0);
    expect("branch_le", branch_le(q), i >= 2);
    expect("in_range", in_range(q), i >= 1 && i < 5);
  }
  /* Offsets past 127 and 255 bytes into the array. */
  for (i = 0; i < 300; i += 23) {
    c = &buf[i];
    REL("&buf[200] vs &buf[i]", &buf[200], c, 200 < i, i == 200);
    REL("&buf[130] vs &buf[i]", &buf[130], c, 130 < i, i == 130);
    expect("branch_gt", branch_gt(c), i < 200);
  }
  for (i = 0; i < 4; i++) {
    lp = &s.l[i];
    REL("&s.l[1] vs &s.l[i]", &s.l[1], lp, 1 < i, i == 1);
    expect("(char *)&s.c < (char *)lp", (char *)&s.c < (char *)lp, 1);
  }
  /* Both sides constant. */
  expect("&g[1] < &g[3]", &g[1] < &g[3], 1);
  expect("&g[3] <= &g[3]", &g[3] <= &g[3], 1);
  expect("g + 4 > &g[1]", g + 4 > &g[1], 1);
  expect("&buf[299] >= buf + 256", &buf[299] >= buf + 256, 1);
  expect("&s.l[2] < &s.l[1]", &s.l[2] < &s.l[1], 0);
  printf("%d wrong\n", bad);
  return bad != 0;
}
