/* -O1 (mask 31): simplification, dead assignments and library calls. */
int g;
int scale(int a, unsigned u) {
  int dead = a * 7;        /* never read: deleted with its library call */
  int x = a + 0;
  x = x * -1;              /* a negation */
  if (u >= 1) g = x;       /* a test against 0 with bne */
  if (a < 1) g = 2;        /* cmp #0; ble */
  return (x - 5) + (a * 3);
}
struct pixel { char r, g, b, a; };
void clear(struct pixel *dst) {
  struct pixel p;
  p.r = 1; p.g = 2; p.b = 3; p.a = 4;   /* two int stores */
  *dst = p;
}
