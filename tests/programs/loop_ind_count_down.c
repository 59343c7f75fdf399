/* An unsigned counter counting down through products of itself after a loop
   that leaves its array's contents known: once the loops are unrolled, the
   start of the stepped pointers is folded into the address, which must
   still move back by one element per step. */
#include <stdint.h>

#include "print_helpers.h"

static char a2[200];
static uint32_t h = 1;

static void mix(int32_t v) { h = h * 31u + (uint32_t)v; }

int main(void)
{
    int16_t i2;
    uint16_t i5;
    for (i2 = 0; i2 <= 49; i2 += 3) {
        a2[i2 * 4 + 0] = (char)(i2 * 4 + 2);
        mix(i2 * 7);
    }
    mix(i2);
    for (i5 = 49; i5 > 0; i5 -= 1) {
        a2[i5 * 4 + 3] = (char)(i5 * 6 + 5);
        mix(a2[i5]);
        mix(i5 * 100);
        if (i5 & 1)
            mix(a2[i5 * 4 + 3]);
    }
    print_uint(h);
    putchar('\n');
    return 0;
}
