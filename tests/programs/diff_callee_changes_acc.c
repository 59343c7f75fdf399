/* A called function changes the accumulator even when no operand of its
   code names it (a 64-bit result set through A into btmp0): a value the
   caller keeps in A across the call is saved around it. */
static unsigned long long f9(unsigned long long a8) { return 1ULL; }

static unsigned long long f12(unsigned long a10, long a11) {
  if ((0UL != a11) * ((unsigned)f9(0UL))) return 7;
  return a10;
}

static int f13(int k) { return (k > 2) + (int)f9(5ULL) * (k < 9); }

int main(void) {
  int bad = 0;
  if (f12(0, 1) != 7) bad |= 1;
  if (f12(3, 0) != 3) bad |= 2;
  if (f13(4) != 2) bad |= 4;
  return bad;
}
