/* Nested calls whose arguments travel in the same registers: an argument
   that waits in its register while another call computes the next one is
   saved, and a register saved again meanwhile (for a deeper call) must not
   take the place of the value saved first.  long long, double (in register
   pairs with -ieee), long, int (in zero-page registers with -reg-args) and
   structure arguments and results, also with arithmetic that calls the
   run-time library inside the arguments.  Exits with the number of the first
   failed check, 0 when all pass. */
typedef long long ll;
struct pair { int a; long b; };

int failed, checks;
static void check(ll got, ll want) {
  ++checks;
  if (got != want && !failed) failed = checks;
}

ll add2(ll a, ll b) { return a + b; }
ll mul2(ll a, ll b) { return a * b; }
ll inc1(ll a) { return a + 1; }
ll sub2(ll a, ll b) { return a - b; }
ll sub3(ll a, ll b, ll c) { return a - b - c; }
ll mix(int i, ll a, long l, ll b) { return i * 1000000000LL + a * 1000000 + l * 1000 + b; }
double dadd(double x, double y) { return x + y; }
double dmul(double x, double y) { return x * y; }
double dsub(double x, double y) { return x - y; }
ll dll(double x, ll a) { return (long)x * 100L + a; }
int iadd(int a, int b, int c) { return a * 100 + b * 10 + c; }
long ladd(long a, long b) { return a * 10 + b; }
struct pair mkpair(int a, long b) { struct pair p; p.a = a; p.b = b; return p; }
ll spair(struct pair p, ll x, struct pair q) { return p.a + p.b * 10 + x * 100 + q.a * 10000L + q.b * 100000; }

ll two = 2, m3 = 3, m7 = 7, big = 0x123456789LL;
double dh = 0.5, d3 = 3.0;
int i1 = 1, i2 = 2, i3 = 3;
long l5 = 5, l6 = 6;

static void long_longs(void) {
  check(add2(mul2(inc1(two), m3), m7), 16);
  check(add2(m7, mul2(m3, inc1(two))), 16);
  check(add2(mul2(add2(inc1(two), inc1(m3)), inc1(inc1(m7))), sub3(m7, inc1(two), add2(m3, two))), 62);
  check(sub3(sub3(big, sub3(m7, m3, two), inc1(m7)), inc1(sub3(big, two, m3)), mul2(m3, add2(two, two))), -18);
  check(mix(iadd(i1, i2, i3), add2(m3, inc1(two)), ladd(l5, ladd(l6, l5)), mul2(m7, add2(m3, m7))), 123006115070LL);
}

static void doubles(void) {
  check(dll(dadd(dmul(dh, d3), dadd(dh, d3)), add2(inc1(m7), mul2(two, m3))), 500 + 14);
  check(dll(dmul(dadd(d3, d3), dadd(dh, dh)), dll(dadd(dh, dh), inc1(m3))), 600 + 104);
}

static void structures(void) {
  check(spair(mkpair(i1, l5), add2(inc1(two), spair(mkpair(i2, l6), m3, mkpair(i3, l5))), mkpair(i2, l6)),
        1 + 50 + (3 + 2 + 60 + 300 + 30000 + 500000) * 100 + 20000 + 600000);
}

static void words(void) {
  check(iadd(iadd(i1, i2, i3) - 120, iadd(i3, iadd(i1, i1, i1) - 110, i2), i1), 3421);
  check(ladd(ladd(l5, ladd(l6, l5)), ladd(ladd(l5, l5), l6)), (50 + 65) * 10 + 556);
  check(i3 + iadd(i1, i2, iadd(i3, i2, i1)) * 2 + add2(inc1(two), m3) * (ll)ladd(l5, l6), 3 + (120 + 321) * 2 + 6 * 56);
}

static void library_arithmetic(void) {
  ll x = 6, y = 7, z = 100;
  double p = 2.5, q = 0.5;
  check(sub2(add2(x * y, z / x), x % y * z), 42 + 16 - 600);
  check(sub2(z << 3, add2(x >> 1, sub2(y * y, x))), 800 - (3 + 43));
  check(add2(sub2(z, x * y), add2(y * (z - x), z / (y - x))), 58 + 658 + 100);
  check((long)dsub(dsub(p * q, q / p), p + q * p), -2);
  check(add2((long)dsub(p * 4, q * 2), sub2(x * y, (long)(p * q * 8))), 9 + 42 - 10);
}

int main(void) {
  long_longs();
  doubles();
  structures();
  words();
  library_arithmetic();
  return failed;
}
