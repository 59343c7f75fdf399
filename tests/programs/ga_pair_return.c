/* A 32-bit variable the allocator keeps in a/x is returned from there:
   the return leaves both halves in place. */
#include <stdio.h>
#include <stdint.h>

enum kind { K_INT, K_LONG, K_TEXT, K_PAIR };

struct value {
  enum kind kind;
  union {
    int16_t i;
    int32_t l;
    const char *text;
    struct { int8_t a, b; } pair;
  } as;
};

static int32_t weight(struct value v) {
  switch (v.kind) {
    case K_INT: return v.as.i;
    case K_LONG: return v.as.l / 1000;
    case K_TEXT: {
      int32_t n = 0;
      while (v.as.text[n]) n++;
      return n;
    }
    case K_PAIR: return v.as.pair.a * v.as.pair.b;
  }
  return 0;
}

static int32_t count_to(int32_t limit) {
  int32_t n = 0;
  while (n < limit) n += 3;
  return n;
}

int main(void) {
  static const struct value values[] = {
      {K_INT, {.i = -300}}, {K_LONG, {.l = 1234567L}}, {K_TEXT, {.text = "eleven char"}},
      {K_PAIR, {.pair = {-12, 11}}},
  };
  for (int k = 0; k < 4; k++) printf("%ld ", (long)weight(values[k]));
  printf("\n%ld\n", (long)count_to(70000L));
  return 0;
}
