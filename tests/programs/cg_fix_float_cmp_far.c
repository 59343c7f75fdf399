/* Float comparisons whose operands or results live in stack slots beyond
   255 bytes: the branch must see the flags of the comparison, not those of
   the address computation of a far slot. */
#include <stdio.h>

struct far_floats {
  char pad[300];
  float a, b;
  double da, db;
  long double la, lb;
  int r[6];
};

static float f_id(float x) { return x; }
static double d_id(double x) { return x; }

/* Bit k of the result: relation k holds (lt le gt ge eq ne). */
static int float_relations(float a, float b) {
  struct far_floats s;
  int bits = 0;
  s.pad[0] = 0;
  s.a = f_id(a);
  s.b = f_id(b);
  s.r[0] = s.a < s.b;
  s.r[1] = s.a <= s.b;
  s.r[2] = s.a > s.b;
  s.r[3] = s.a >= s.b;
  s.r[4] = s.a == s.b;
  s.r[5] = s.a != s.b;
  for (int k = 0; k < 6; k++) bits |= s.r[k] << k;
  return bits + s.pad[0];
}

static int double_relations(double a, double b) {
  struct far_floats s;
  int bits = 0;
  s.da = d_id(a);
  s.db = d_id(b);
  s.la = s.da;
  s.lb = s.db;
  if (s.da < s.db) bits |= 1;
  if (s.da <= s.db) bits |= 2;
  if (s.la > s.lb) bits |= 4;
  if (s.la >= s.lb) bits |= 8;
  if (s.da == s.db) bits |= 16;
  if (s.la != s.lb) bits |= 32;
  return bits;
}

int main(void) {
  enum { LESS = 1 | 2 | 32, GREATER = 4 | 8 | 32, EQUAL = 2 | 8 | 16 };
  static const struct { float a, b; int want; } cases[] = {
      {1, 2, LESS},    {2, 1, GREATER},   {3, 3, EQUAL}, {-1, 1, LESS},
      {1, -1, GREATER}, {-2, -3, GREATER}, {0, 0, EQUAL}, {-0.5f, 0.25f, LESS},
  };
  int failures = 0;
  for (unsigned i = 0; i < sizeof cases / sizeof cases[0]; i++) {
    float a = cases[i].a, b = cases[i].b;
    int want = cases[i].want;
    int got_f = float_relations(a, b), got_d = double_relations(a, b);
    if (got_f != want || got_d != want) {
      printf("%u: want %d float %d double %d\n", i, want, got_f, got_d);
      failures++;
    }
  }
  printf("%d failures\n", failures);
  return failures != 0;
}
