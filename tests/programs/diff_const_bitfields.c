/* Reads of const structures with bit-fields: the optimizer may take the
   values from the initializer, and must then extract each field (its offset,
   its width, sign extension of signed fields) as the load would. */
int printf(const char *, ...);

struct bits {
  unsigned a : 3;
  signed b : 5;
  unsigned c : 8;
  int d : 4; /* plain int: signed here */
  unsigned e : 1;
  signed f : 7;
  unsigned char g;
  unsigned h : 16;
  signed i : 2;
};

static const struct bits k = {5, -11, 200, -8, 1, -64, 77, 0xbeef, -2};
const struct bits kg = {7, 15, 1, 7, 0, 63, 250, 1, 1};
static const struct bits ka[3] = {{1, -1, 2, -2, 1, -3, 4, 5, -1}, {6, 7, 8, 7, 0, 9, 10, 11, 0},
                                  {0, -16, 255, -1, 1, 0, 0, 65535, -2}};
static const struct { long pad; struct bits in; } nest = {-1L, {2, -3, 4, -5, 1, -6, 7, 8, 1}};

int bad;

void expect(const char *what, long got, long want) {
  if (got != want) {
    printf("%s = %ld, expected %ld\n", what, got, want);
    bad++;
  }
}

#define ALL(s, A, B, C, D, E, F, G, H, I)                                                  \
  expect(#s ".a", s.a, A); expect(#s ".b", s.b, B); expect(#s ".c", s.c, C);             \
  expect(#s ".d", s.d, D); expect(#s ".e", s.e, E); expect(#s ".f", s.f, F);             \
  expect(#s ".g", s.g, G); expect(#s ".h", (long)s.h, H); expect(#s ".i", s.i, I)

int main(void) {
  int j = 2;
  ALL(k, 5, -11, 200, -8, 1, -64, 77, 0xbeefL, -2);
  ALL(kg, 7, 15, 1, 7, 0, 63, 250, 1, 1);
  ALL(ka[0], 1, -1, 2, -2, 1, -3, 4, 5, -1);
  ALL(ka[1], 6, 7, 8, 7, 0, 9, 10, 11, 0);
  ALL(ka[j], 0, -16, 255, -1, 1, 0, 0, 65535L, -2);
  ALL(nest.in, 2, -3, 4, -5, 1, -6, 7, 8, 1);
  /* Fields in arithmetic and comparisons. */
  expect("k.b + k.d", k.b + k.d, -19);
  expect("k.a * k.c", k.a * k.c, 1000);
  expect("k.f < 0", k.f < 0, 1);
  expect("k.h >> 8", k.h >> 8, 0xbe);
  expect("-(int)kg.a", -(int)kg.a, -7);
  expect("ka[1].b & 3", ka[1].b & 3, 3);
  expect("struct copy", (long)((struct bits)k).b, -11);
  {
    struct bits copy = k;
    expect("copy.b", copy.b, -11);
    expect("copy.f", copy.f, -64);
    expect("copy.h", (long)copy.h, 0xbeefL);
  }
  printf("%d wrong\n", bad);
  return bad != 0;
}
