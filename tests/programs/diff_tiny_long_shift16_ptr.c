/* expected output: 00004a8e twice; kd -O0 -mtiny prints 4a8ed7be twice (the long behind the
   pointer is not shifted) */
int putchar(int);
static int hd(unsigned d) { d &= 15u; return d < 10u ? (int)(48u + d) : (int)(87u + d); }
static void pw4(unsigned v) { putchar(hd(v >> 12)); putchar(hd(v >> 8)); putchar(hd(v >> 4)); putchar(hd(v)); }
static void pl(unsigned long v) { pw4((unsigned)(v >> 16)); pw4((unsigned)v); putchar(10); }
long g1 = 0x4a8ed7beL;
long *g2 = &g1;
int main(void) {
  pl((unsigned long)((*g2) >>= 16));
  pl((unsigned long)g1);
  return 0;
}
