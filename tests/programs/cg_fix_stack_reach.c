/* Locals at the edge of 8-bit stack offsets: pointers around offset 255
   used by structure copies and pushes, and constant negative indexes that
   stay within the object. */
#include <stdio.h>

struct S { int a[5]; };
struct S g = {{1, 2, 3, 4, 5}};

static int sum(struct S s) { return s.a[0] + s.a[1] + s.a[2] + s.a[3] + s.a[4]; }

#define EDGE_CASE(N)                                \
  static int edge_##N(void) {                       \
    char big[N];                                    \
    struct S *p;                                    \
    struct S t;                                     \
    big[0] = 1;                                     \
    p = &t;                                         \
    *p = g;                                         \
    p->a[4] += big[0];                              \
    g = *p;                                         \
    return sum(*p) + big[0];                        \
  }

EDGE_CASE(244)
EDGE_CASE(246)
EDGE_CASE(248)
EDGE_CASE(249)
EDGE_CASE(250)
EDGE_CASE(251)
EDGE_CASE(252)
EDGE_CASE(254)
EDGE_CASE(256)

static int negative_index(void) {
  char c[100];
  char *q = c + 50;
  long w[80];
  long *r = &w[70];
  for (int i = 0; i < 100; i++) c[i] = (char)i;
  for (int i = 0; i < 80; i++) w[i] = 1000L * i;
  q[-5] += 100;
  r[-60] = -r[-65];
  return q[-5] + q[-50] + (int)(r[-60] / 1000) + c[45];
}

/* Outside the object (a warning): compiled, never run. */
int outside(int k) {
  char c[100];
  c[0] = 1;
  if (k == 1) return c[-5];
  if (k == 2) return c[-40000];
  return c[0];
}

int main(void) {
  int results[9] = {edge_244(), edge_246(), edge_248(), edge_249(), edge_250(),
                    edge_251(), edge_252(), edge_254(), edge_256()};
  for (int i = 0; i < 9; i++) printf("%d ", results[i]);
  printf("\n%d %d\n", g.a[4], negative_index());
  return 0;
}
