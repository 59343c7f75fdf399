/* Parameters arriving in several registers at once (a or a/x, the btmp
   pairs for long long and, with -ieee, double, and r0 upwards with
   -reg-args) each keep their value until the entry code has stored them:
   storing one parameter must not put the accumulator aside in the register
   of another, and converting the double that brings an old-style float
   (a run-time call with -ieee) must not change the registers of the
   others.  Each function reads its parameters in another order.  Exits
   with the number of the first failed check, 0 when all pass. */
typedef long long ll;

int failed, checks;
static void check(ll got, ll want) {
  ++checks;
  if (got != want && !failed) failed = checks;
}

ll last_double(double d0, long l, double d1) { return (long)(d1 * 4); }
ll first_double(double d0, long l, double d1) { return (long)(d0 * 4); }
ll middle_long(double d0, long l, double d1) { return l; }
ll all_three(double d0, long l, double d1) { return (long)(d0 * 4) + l * 2 + (long)(d1 * 4) * 3; }
ll wide_mix(ll a, int i, ll b, int j, int k) { return b - a + i * 100 + j * 10 + k; }
ll pointer_mix(ll a, char *p, ll b, int *q) { return *q + p[1] + b - a; }
long words(int a, int b, int c, int d, long e) { return e - a - b * 2 - c * 3 - d * 4; }

/* Old-style: the floats arrive as doubles. */
ll old_style_floats(f0, u, d, f1) float f0; unsigned u; double d; float f1;
{ return (long)(f0 * 4) + u * 2L + (long)(d * 4) + (long)(f1 * 4) * 5; }
ll two_old_style_floats(f0, f1, l) float f0, f1; long l; { return (long)(f0 * 4) * 3 + (long)(f1 * 4) + l; }

int main(void) {
  char text[] = "xyz";
  int n = 1000;
  check(last_double(-18.5, 472188L, -4.25), -17);
  check(first_double(-18.5, 472188L, -4.25), -74);
  check(middle_long(-18.5, 472188L, -4.25), 472188L);
  check(all_three(-18.5, 472188L, -4.25), -74 + 944376L - 51);
  check(wide_mix(5LL, 3, 0x100000000LL, 2, 1), 0x100000000LL - 5 + 321);
  check(pointer_mix(-7LL, text, 0x7fffffffLL, &n), 1000 + 'y' + 0x7fffffffLL + 7);
  check(words(1, 2, 3, 4, 100000L), 100000L - 30);
  check(old_style_floats(22.5f, 31520u, 13.25, -45.5f), 90 + 63040L + 53 - 910);
  check(two_old_style_floats(1.25f, -2.5f, 70000L), 15 - 10 + 70000L);
  return failed;
}
