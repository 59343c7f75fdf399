/* expected output: 000003c7 (kd -O0 -mtiny prints 78f7553a: the element is not shifted; x holds
   the element address and is reused for the sign word of the shift by 21) */
int putchar(int);
static int hd(unsigned d) { d &= 15u; return d < 10u ? (int)(48u + d) : (int)(87u + d); }
static void pw4(unsigned v) { putchar(hd(v >> 12)); putchar(hd(v >> 8)); putchar(hd(v >> 4)); putchar(hd(v)); }
static void pl(unsigned long v) { pw4((unsigned)(v >> 16)); pw4((unsigned)v); putchar(10); }
unsigned g1 = 0;
long g4[4] = { 2029475130L, 2L, -19L, -706880574L };
int main(void) {
  g4[g1 & 3] >>= 21;
  pl(g4[0]);
  return 0;
}
