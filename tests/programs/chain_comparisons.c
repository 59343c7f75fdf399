/* Chains of comparisons: each inner comparison is 0 or 1 that the next one
   compares, operands are evaluated left to right, and a chain works both as a
   value and as a condition, also with long, unsigned and floating operands. */
#include <stdio.h>

static char order[16];
static int calls;

static int f(int v) {
  order[calls++] = (char)('0' + v);
  return v;
}

#define EQ8(x) x == x == x == x == x == x == x == x
#define LT8(x) x < x < x < x < x < x < x < x

int main(void) {
  int failures = 0;
  int one = 1, two = 2, three = 3;
  volatile int v = 5;
  long lo = 70000L;
  unsigned u = 40000u;
  double d = 0.5;

  if (!(one < two < three)) ++failures;          /* (1<2)=1 < 3 */
  if (three > two > one) ++failures;             /* (3>2)=1 > 1 is 0 */
  if ((one == one == one) != 1) ++failures;
  if ((two == two == two) != 0) ++failures;      /* 1 == 2 */
  if ((EQ8(two)) != 0) ++failures;
  if ((EQ8(one)) != 1) ++failures;
  if ((LT8(three)) != 1) ++failures;             /* 0 < 3, then 1 < 3 ... */
  if ((one != two != three != 0 < 1 == 1) != 0) ++failures; /* 0 < 1 binds first */
  if ((lo > 1 == 1 < lo) != 1) ++failures;       /* (lo>1)=1, 1<lo: 1==1 is 1 */
  if ((u > 30000u < u >= 1) != 1) ++failures;
  if ((d < 1.0 == d > 0.25) != 1) ++failures;
  if ((v == 5 == 1 != 0) != 1) ++failures;

  int value = f(1) < f(2) == f(3) != f(4) >= f(5);
  order[calls] = 0;
  printf("%d %s\n", value, order);
  calls = 0;
  if (f(5) > f(4) > f(3) <= f(2) && (order[calls] = 0) == 0) printf("taken %s\n", order);
  else printf("not taken\n");
  printf("%d failures\n", failures);
  return failures;
}
