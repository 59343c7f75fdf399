/* expected output: fffffffe (l11[5] = LONG_MIN >> 30); kd -O0 -mtiny: ksim fault, status 125
   (the element address in x is overwritten by the sign word of the shift) */
int putchar(int);
static int hd(unsigned d) { d &= 15u; return d < 10u ? (int)(48u + d) : (int)(87u + d); }
static void pw4(unsigned v) { putchar(hd(v >> 12)); putchar(hd(v >> 8)); putchar(hd(v >> 4)); putchar(hd(v)); }
static void pl(unsigned long v) { pw4((unsigned)(v >> 16)); pw4((unsigned)v); putchar(10); }
int main(void) {
  long l11[8] = { 0L, 1L, 2L, 3L, 4L, (-2147483647L-1), 6L, 7L };
  long *l13 = l11;
  l13[5] >>= 30;
  pl((unsigned long)l11[5]);
  return 0;
}
