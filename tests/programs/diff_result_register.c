/* A call's result register is one the called function changes: a value the
   caller holds in that register across the call (here the widened left
   operand, kept in the 64-bit result register at -O0) is saved around it. */
int printf(const char *, ...);

unsigned long g = 0x809ab8a2UL;
long h = -5;
static long long f(void) { return 0; }
static long long one(void) { return 1; }
static unsigned long long big(void) { return 0x100000000ULL; }
static long lf(void) { return 3; }

int main(void) {
  int bad = 0;
  if ((g ^ f()) != 0x809ab8a2ULL) bad |= 1;
  if ((g + one()) != 0x809ab8a3ULL) bad |= 2;
  if ((h * big()) != -0x500000000LL) bad |= 4;
  if (((long long)h - one() - one()) != -7) bad |= 8;
  if ((g | (f() + big())) != 0x1809ab8a2ULL) bad |= 16;
  if ((h + lf()) != -2) bad |= 32;
  printf("%d\n", bad);
  return bad;
}
