/* Integer widths, long long, floating arithmetic and conversions. */
unsigned int gcd(unsigned int a, unsigned int b) {
  while (b) {
    unsigned int t = a % b;
    a = b;
    b = t;
  }
  return a;
}

long long mul64(long long a, long long b) { return a * b; }
unsigned long long shl64(unsigned long long v, int n) { return v << n; }
long long div64(long long a, long long b) { return b ? a / b : 0; }

/* Finds the rounded-down square root one result bit at a time, trying powers of four from the top.
   v must not be negative, or the first loop would never end. For v = 10, bit 4 leaves v = 6 and r
   = 4, then bit 1 gives r = 3. */
long isqrt(long v) {
  long r = 0, bit = 1L << 30;
  while (bit > v) bit >>= 2;
  while (bit) {
    if (v >= r + bit) {
      v -= r + bit;
      r = (r >> 1) + bit;
    } else {
      r >>= 1;
    }
    bit >>= 2;
  }
  return r;
}

int popcount(unsigned long v) {
  int n = 0;
  while (v) {
    /* Clears the lowest set bit, so the loop runs once per set bit: 12, 8, 0 counts 2. */
    v &= v - 1;
    n++;
  }
  return n;
}

unsigned short rotl16(unsigned short v, int n) {
  n &= 15;
  return (unsigned short)((v << n) | (v >> (16 - n)));
}

signed char saturate8(int v) { return v > 127 ? 127 : v < -128 ? -128 : (signed char)v; }

double poly(double x) { return ((2.0 * x - 3.0) * x + 0.5) * x - 7.25; }

float lerp(float a, float b, float t) { return a + (b - a) * t; }

double mean(const double *v, int n) {
  double s = 0;
  for (int i = 0; i < n; i++) s += v[i];
  return n ? s / n : 0.0;
}

/* The cast truncates toward zero, so halves round away from zero: -2.5 becomes -3. */
int round_to_int(double d) { return (int)(d < 0 ? d - 0.5 : d + 0.5); }

/* Widening before the multiply keeps the high bits: 0x18000 times 0x20000 gives 0x30000, that is
   1.5 * 2 = 3. */
long fixed_mul(long a, long b) { return (long)(((long long)a * b) >> 16); }

int clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

unsigned checksum(const unsigned char *p, unsigned n) {
  unsigned a = 1, b = 0;
  while (n--) {
    a = (a + *p++) % 65521u;
    b = (b + a) % 65521u;
  }
  return b ^ a;
}

int compare_mixed(long l, unsigned u, double d) {
  int r = 0;
  if (l < u) r |= 1;
  if (d > l) r |= 2;
  if ((float)u == d) r |= 4;
  return r;
}

long long fib64(int n) {
  long long a = 0, b = 1;
  while (n-- > 0) {
    long long t = a + b;
    a = b;
    b = t;
  }
  return a;
}

/* The first test excludes 0, which would pass the second. */
_Bool is_power_of_two(unsigned long v) { return v && !(v & (v - 1)); }

int bool_ops(_Bool a, int b) {
  /* Any nonzero b becomes 1 here, which makes the xor a logical one. */
  _Bool c = b;
  c ^= a;
  return c + !a + (a && b) + (a || !b);
}
