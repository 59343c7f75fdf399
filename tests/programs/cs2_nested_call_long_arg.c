/* A 32-bit argument waits in A/X while the arguments before it are nested
   calls: its high word, put back into X after each call, must survive while A
   is restored too (callees here change X). */
#include <stdio.h>
#include <stdint.h>

static int64_t wide = -3;
static volatile int sink;

static void show(int64_t first, uint32_t second, uint16_t third) {
  printf("%ld %lu %u\n", (long)first, (unsigned long)second, third);
}

/* Each callee changes X (a loop index, an array access). */
static uint8_t pick(int8_t a, uint16_t b) {
  int i;
  for (i = 0; i < b; i++) sink = i;
  return (uint8_t)a;
}
static uint8_t divide(uint8_t a, uint8_t b) { return b ? a / b : a; }
static int16_t scale(int16_t a, int16_t b) {
  static const int16_t table[4] = {1, 2, 3, 4};
  return a * table[b & 3];
}

int main(void) {
  show(pick(5, divide(7, scale(3, 0))), wide, 9);
  show(pick(5, divide(7, 1)) && 1, wide, 0xFFFD);
  show(pick(-2, divide(200, scale(2, 1))), 0x89ABCDEFUL, 1);
  return 0;
}
