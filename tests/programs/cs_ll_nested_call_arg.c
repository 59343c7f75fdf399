/* A 64-bit argument converted from a 32-bit object, after an argument that is itself
   a call whose arguments hold a call and a 64-bit conversion: at -O0 the outer
   call received the inner call's 64-bit value (reduced from a csmith program). */
#include <stdio.h>
#include <stdint.h>

struct S0 { uint8_t f0; uint32_t f2; };
static uint32_t g_13 = 4294967295UL;
static struct S0 g_74;
static int32_t g_155;

static int8_t mod8(int8_t a, int8_t b) { return b == 0 ? a : a % b; }

static int32_t *func_8(int32_t p_9, int32_t *p_10, uint32_t p_11, uint64_t p_12) {
    return p_10;
}

static int32_t *func_2(int32_t *p_3, int32_t *p_4, uint64_t p_5, int32_t *p_6, uint16_t p_7) {
    printf("%08lX%08lX %u\n", (unsigned long)(p_5 >> 32), (unsigned long)p_5, p_7);
    return 0;
}

int main(void) {
    func_2(func_8(g_13, 0, (0, mod8(0, 1)), g_13), 0, g_74.f2, &g_155, g_74.f0);
    return 0;
}
