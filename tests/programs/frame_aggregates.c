/* Frames holding aggregates beside register locals: structure copies and
   returns, arrays large enough to push later slots past the short
   stack-relative reach, and a variadic function reading its arguments. */
#include <stdarg.h>
#include <stdio.h>
#include <string.h>

struct point { int x, y; };
struct box { struct point lo, hi; char tag[6]; };

static struct box make_box(int a, int b) {
  struct box r;
  r.lo.x = a; r.lo.y = b; r.hi.x = a + 10; r.hi.y = b + 20;
  strcpy(r.tag, "box");
  r.tag[3] = (char)('0' + (a % 10));
  r.tag[4] = 0;
  return r;
}

static int area(struct box b) { return (b.hi.x - b.lo.x) * (b.hi.y - b.lo.y); }

/* A big array first in the source, scalars after it: the scalars are used
   in the loop while the array is indexed. */
static unsigned big_frame(int n) {
  unsigned char buf[300];
  int i, j;
  unsigned sum = 0, weight = 1;
  for (i = 0; i < 300; i++) buf[i] = (unsigned char)(i * 7 + n);
  for (j = 0; j < 300; j += 3) {
    sum += buf[j] * weight;
    weight = (weight * 3) & 0xff;
  }
  struct point pts[4];
  for (i = 0; i < 4; i++) { pts[i].x = buf[i * 50]; pts[i].y = buf[299 - i]; }
  for (i = 0; i < 4; i++) sum ^= (unsigned)(pts[i].x << 4) + (unsigned)pts[i].y;
  return sum & 0xffffu;
}

static long total(int count, ...) {
  va_list ap;
  long t = 0;
  int local_a = count * 2, local_b = count + 3;
  va_start(ap, count);
  for (int i = 0; i < count; i++) t += va_arg(ap, int) * (i + 1);
  va_end(ap);
  return t + local_a + local_b;
}

/* Recursion through a function with a local structure whose address is
   passed on: every level must keep its own copy. */
static int walk(int depth, const struct point *up) {
  struct point here = {up->x + depth, up->y - depth};
  int r = here.x * 2 + here.y;
  if (depth > 0) r += walk(depth - 1, &here);
  return r & 0x3fff;
}

int main(void) {
  struct box b = make_box(3, 4), c;
  c = b;
  c.hi.x += 5;
  printf("%d %d %s %s\n", area(b), area(c), b.tag, c.tag);
  printf("%u %u\n", big_frame(1), big_frame(9));
  printf("%ld\n", total(5, 10, 20, 30, 40, 50));
  struct point start = {1, 1000};
  printf("%d\n", walk(120, &start));
  return 0;
}
