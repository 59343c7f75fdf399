/* A call after a return: its argument pushes are dropped as unreachable,
   while the call itself may stay (behind a register IC or behind a label
   of its arguments' code); it must then remove no argument bytes. */
static unsigned long long f10(unsigned short a5, long a6, signed char a7) { return a5 + a6 + a7; }

static unsigned char f14(long long a11, unsigned short a12) {
  return (unsigned char)(a11 + a12);
  return f10(0, 0UL, 0);
}

static unsigned char f17(long long a11, unsigned short a12) {
  unsigned long t13 = 0UL;
  return (unsigned char)(a12 + t13);
  return f10(!t13, 0UL, a11 ? 1 : 2);
}

static int f15(int x) {
  if (x) return 1;
  else return 2;
  x = (int)f10(1, 2L, 3) + x * 5;
  return x;
}

static long f16(long y) {
  for (;;) {
    return y + 1;
    y = (long)f10(4, y, 5);
  }
}

int main(void) {
  int bad = 0;
  if (f14(3, 4) != 7) bad |= 1;
  if (f15(1) != 1 || f15(0) != 2) bad |= 2;
  if (f16(41) != 42) bad |= 4;
  if (f17(1, 9) != 9) bad |= 8;
  return bad;
}
