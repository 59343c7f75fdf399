/* Sequences of the code generator that small optimized functions rely on:
   32-bit shifts by constants, steps by small and wrapped constants,
   pointer steps, values passed on in a/x, and functions without a frame
   that return a value set on several paths. */
#include <stdint.h>
#include <stdio.h>

static uint32_t ushr(uint32_t v, int k) {
  switch (k) {
    case 1: return v >> 1;
    case 3: return v >> 3;
    case 7: return v >> 7;
    case 9: return v >> 9;
    case 15: return v >> 15;
    default: return v;
  }
}

static int32_t sshr(int32_t v, int k) {
  switch (k) {
    case 1: return v >> 1;
    case 3: return v >> 3;
    case 7: return v >> 7;
    case 9: return v >> 9;
    case 15: return v >> 15;
    default: return v;
  }
}

static uint32_t ushl(uint32_t v, int k) {
  switch (k) {
    case 1: return v << 1;
    case 3: return v << 3;
    case 7: return v << 7;
    case 9: return v << 9;
    case 15: return v << 15;
    default: return v;
  }
}

/* Shifts of a value kept in a register, in place and into another one. */
static uint32_t crc_step(uint32_t c, int rounds) {
  for (int k = 0; k < rounds; k++) c = (c & 1) ? (c >> 1) ^ 0xEDB88320UL : c >> 1;
  return c;
}

static int32_t mixed(int32_t a, uint32_t b) {
  int32_t s = a >> 2;
  uint32_t t = b << 5;
  s ^= (int32_t)(t >> 3);
  t += (uint32_t)(s << 1);
  return s + (int32_t)(t >> 4);
}

/* Steps by constants that wrap: unsigned minus one, char steps. */
static unsigned countdown(unsigned n) {
  unsigned steps = 0;
  while (n--) steps += 2;
  return steps;
}

static long char_steps(unsigned char c, signed char d) {
  unsigned char e = (unsigned char)(c + 255);
  signed char f = (signed char)(d - 2);
  return e * 1000L + f;
}

static long pointer_walk(const unsigned char *p, int n) {
  long sum = 0;
  const unsigned char *end = p + n;
  while (p != end) {
    sum += *p;
    p += 1;
    if (p != end) p++;
  }
  const unsigned char *q = end;
  q -= 2;
  return sum * 256 + *q;
}

static long plus_minus(int a, unsigned b) {
  int x = a + 1, y = a - 2, z = a + 2;
  unsigned u = b + 65535u, w = b - 1;
  return x * 3 + y * 5 + z * 7 + (long)((u ^ w) & 0xffffu) + (long)((u + w) & 0xffffu);
}

/* A frameless function whose result comes from several paths. */
static const char *pick(int k) {
  const char *s = "?";
  switch (k) {
    case 0: s = "zero"; break;
    case 1: s = "one"; break;
    case 2: s = "two"; break;
    case 5: s = "five"; break;
    default: s = "many"; break;
  }
  return s;
}

static long pick_long(int k) {
  long r;
  if (k < 0) r = -100000L;
  else if (k == 0) r = 70000L;
  else r = k * 3L;
  return r;
}

/* and/or/eor with constants whose words are all zeros or all ones. */
static volatile uint32_t vmask = 0x12345678UL;
static uint32_t logic_words(uint32_t a, uint32_t b, uint16_t h, uint8_t c) {
  uint32_t x = a & 0xFFFFUL, y = b | 0xFFFF0000UL, z = a ^ 0x10000UL, t = b & 0xFFFF0000UL;
  uint16_t w = h & 0xff00u, v = h | 0x00ffu;
  uint8_t d = (uint8_t)(c & 0xf0u), e = (uint8_t)(c | 0xffu);
  a &= 0xFF00FFFFUL;
  b |= 0x0000FFFFUL;
  vmask &= 0xFFFF00FFUL;
  vmask ^= 0x00010000UL;
  return x + y + z + t + w + v + d + e + a + b + vmask;
}

static unsigned char data[40];

int main(void) {
  static const int ks[] = {0, 1, 3, 7, 9, 15};
  uint32_t v = 0x89ABCDEFUL;
  for (int i = 0; i < 6; i++)
    printf("%d: %08lx %08lx %08lx\n", ks[i], (unsigned long)ushr(v, ks[i]), (unsigned long)(uint32_t)sshr((int32_t)v, ks[i]),
           (unsigned long)ushl(v, ks[i]));
  printf("%08lx %08lx\n", (unsigned long)crc_step(0xFFFFFFFFUL, 8), (unsigned long)crc_step(0x12345678UL, 32));
  printf("%ld %ld\n", (long)mixed(-123456789L, 0xDEADBEEFUL), (long)mixed(987654L, 77UL));
  printf("%u %u\n", countdown(0), countdown(1234));
  printf("%ld %ld\n", char_steps(0, -128), char_steps(200, 100));
  for (int i = 0; i < 40; i++) data[i] = (unsigned char)(i * 13 + 1);
  printf("%ld %ld\n", pointer_walk(data, 40), pointer_walk(data + 3, 20));
  printf("%ld %ld\n", plus_minus(10, 0), plus_minus(-7, 300));
  printf("%08lx %08lx\n", (unsigned long)logic_words(0x89ABCDEFUL, 0x01234567UL, 0xBEEFu, 0x5Au),
         (unsigned long)logic_words(0xFFFFFFFFUL, 0, 0, 0xFFu));
  printf("%s %s %s %s %s\n", pick(0), pick(1), pick(2), pick(5), pick(9));
  printf("%ld %ld %ld\n", pick_long(-1), pick_long(0), pick_long(11));
  return 0;
}
