/* expected output: 0000 then 6c96; kd -O0 prints 0006 then 6c96: at the call pw((unsigned)(short)0) in
   the inner switch the argument is not loaded (A still holds the switch value 6 from the
   compare chain; the code generator takes A for the constant 0). */
int putchar(int);
static int hd(unsigned d) { d &= 15u; return d < 10u ? (int)(48u + d) : (int)(87u + d); }
static void pw4(unsigned v) { putchar(hd(v >> 12)); putchar(hd(v >> 8)); putchar(hd(v >> 4)); putchar(hd(v)); }
static void pw(unsigned v) { pw4(v); putchar(10); }
static void pl4(unsigned long v) { pw4((unsigned)(v >> 16)); pw4((unsigned)v); }
static void pl(unsigned long v) { pl4(v); putchar(10); }
short g1 = ((short)-31828);
short *g2 = &g1;
short *g3 = &g1;
static int f16(unsigned a13, char a14, short a15) {
  return ((char)0);
}
int main(void) {
  ((*g2) = ((short)27798));
  switch ((f16(0u, 0L, 1L) & 7)) {
  case 0: {
    switch (((*g3) & 7)) {
    case 4: {
      break;
    }
    case 6: {
      pw(((unsigned)((short)0)));
      break;
    }
    case 1: {
      break;
    }
    case (-2): {
      break;
    }
    }
    break;
  }
  default: {
  }
  }
  pw(((unsigned)g1));
  return 0;
}
