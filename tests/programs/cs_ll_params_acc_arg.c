/* Two 64-bit parameters arrive in btmp0/btmp1 and btmp2/btmp3, a pointer in A/X:
   while the first was stored, the pointer was parked in btmp3 and overwrote the
   upper half of the second (reduced from a csmith program, seed 2141). */
#include <stdio.h>
#include <stdint.h>

static int32_t g_zero;
static int64_t g_sink;

static int32_t *take(int64_t a, uint64_t b, int64_t *p) {
    *p = a;
    printf("%08lX%08lX %08lX%08lX\n", (unsigned long)(a >> 32), (unsigned long)a,
           (unsigned long)(b >> 32), (unsigned long)b);
    return 0;
}

int main(void) {
    take(0, g_zero, &g_sink);
    take(-2, 0x0123456789ABCDEFULL, &g_sink);
    return 0;
}
