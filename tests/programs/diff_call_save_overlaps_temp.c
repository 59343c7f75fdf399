/* expected output: 0000000d 0000 0000 (one per line); kd -O0 prints 0000000d 0003 0000.
   The long copy of i20 for ___modint32 is put in 5,s/7,s, and the same slots then save r0
   around the call, so the switch value 3 is divided instead of i20. */
int putchar(int);
static int hd(unsigned d) { d &= 15u; return d < 10u ? (int)(48u + d) : (int)(87u + d); }
static void pw4(unsigned v) { putchar(hd(v >> 12)); putchar(hd(v >> 8)); putchar(hd(v >> 4)); putchar(hd(v)); }
static void pw(unsigned v) { pw4(v); putchar(10); }
static void pl4(unsigned long v) { pw4((unsigned)(v >> 16)); pw4((unsigned)v); }
static void pl(unsigned long v) { pl4(v); putchar(10); }
long g4 = 13L;
int main(void) {
  unsigned i20 = 0u;
  unsigned i23 = 0u;
  switch (((i23 - g4) & 7)) {
  case (-1L): {
    break;
  }
  case 4L: {
    pw(((unsigned)0u));
    break;
  }
  case 3L: {
    (i20 %= g4);
    break;
  }
  case 0L: {
    break;
  }
  }
  pl(((unsigned long)g4));
  pw(((unsigned)i20));
  pw(((unsigned)i23));
  return 0;
}
