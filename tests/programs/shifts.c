/* Shifts of every amount for 8-, 16-, 32- and 64-bit operands, left and right, signed
   and unsigned, by constant and by variable counts, folded into one checksum per width.
   Right shifts of negative values are arithmetic on this compiler. */
#include <stdint.h>

#include "print_helpers.h"

/* Results of many shifts are folded through mix, where multiplying before the XOR makes the
   checksum depend on order as well as values, with wraparound at 32 bits. main restarts the sum
   for each operand width and prints it through print_sum, then prints constant-count shifts one by
   one so that a wrong result can be seen directly. Loop counts stay below the operand width. */
static uint32_t mix(uint32_t acc, uint32_t value)
{
    return (acc * 33) ^ value;
}

static void print_sum(const char *label, uint32_t sum)
{
    print_str(label);
    putchar(' ');
    print_hex(sum, 8);
    putchar('\n');
}

static uint16_t rotate_left16(uint16_t x, unsigned n)
{
    n &= 15;
    /* Without this exit, n = 0 would shift right by 16, which is out of range where int has 16
       bits. */
    if (n == 0)
        return x;
    /* The cast drops bits pushed above bit 15; 0xA5C3 rotated by 4 gives 0x5C3A. */
    return (uint16_t)(((unsigned)x << n) | (x >> (16 - n)));
}

int main(void)
{
    unsigned n;
    uint32_t sum;
    uint8_t byte = 0xB6;
    uint16_t half = 0xA5C3;
    int16_t shalf = -12345;
    uint32_t word = 0xDEADBEEFUL;
    int32_t sword = -1234567890L;
    uint64_t quad = 0xFEDCBA9876543210ULL;
    int64_t squad = -1234567890123456789LL;

    sum = 0;
    for (n = 0; n < 8; n++) {
        sum = mix(sum, (uint8_t)((unsigned)byte << n));
        sum = mix(sum, (uint8_t)(byte >> n));
    }
    print_sum("u8", sum);

    sum = 0;
    for (n = 0; n < 16; n++) {
        sum = mix(sum, (uint16_t)((unsigned)half << n));
        sum = mix(sum, (uint16_t)(half >> n));
        sum = mix(sum, (uint16_t)(shalf >> n));
        sum = mix(sum, rotate_left16(half, n));
    }
    print_sum("u16", sum);

    sum = 0;
    for (n = 0; n < 32; n++) {
        sum = mix(sum, word << n);
        sum = mix(sum, word >> n);
        sum = mix(sum, (uint32_t)(sword >> n));
    }
    print_sum("u32", sum);

    sum = 0;
    for (n = 0; n < 64; n++) {
        sum = mix(sum, (uint32_t)(quad << n));
        /* mix takes 32 bits, so the upper half of the 64-bit result is folded in separately. */
        sum = mix(sum, (uint32_t)((quad << n) >> 32));
        sum = mix(sum, (uint32_t)(quad >> n));
        sum = mix(sum, (uint32_t)(squad >> n));
        sum = mix(sum, (uint32_t)((uint64_t)(squad >> n) >> 32));
    }
    print_sum("u64", sum);

    /* constant counts, which the compiler may open-code differently */
    print_hex((uint16_t)(half << 1), 4);
    putchar(' ');
    print_hex((uint16_t)(half >> 7), 4);
    putchar(' ');
    print_hex((uint16_t)(half >> 8), 4);
    putchar(' ');
    print_hex((uint16_t)((unsigned)half << 8), 4);
    putchar(' ');
    print_hex((uint16_t)(half >> 15), 4);
    putchar(' ');
    print_int(shalf >> 15);
    putchar(' ');
    /* An arithmetic shift rounds down: -12345 >> 4 is -772, whereas dividing by 16 would give
       -771. */
    print_int(shalf >> 4);
    putchar('\n');
    print_hex(word << 8, 8);
    putchar(' ');
    print_hex(word >> 16, 8);
    putchar(' ');
    print_hex(word << 16, 8);
    putchar(' ');
    print_hex(word >> 31, 8);
    putchar(' ');
    print_int(sword >> 24);
    putchar(' ');
    print_int(sword >> 31);
    putchar('\n');
    print_hex((uint32_t)(quad >> 40), 8);
    putchar(' ');
    /* The left shift discards the top 40 bits, leaving 0x543210 at the top, so this prints
       54321000. */
    print_hex((uint32_t)(quad << 40 >> 32), 8);
    putchar(' ');
    /* Rounds down as well, giving -4387. */
    print_int((int32_t)(squad >> 48));
    putchar(' ');
    print_int((int32_t)(squad >> 63));
    putchar('\n');

    /* shifts that build values and compound assignments */
    {
        int16_t p = 1;
        int32_t lp = 1;
        uint64_t mask = 0;
        /* Fourteen doublings reach 16384, the largest power of two an int16_t holds; the next loop
           likewise stops at 2^30. */
        for (n = 0; n < 14; n++)
            p <<= 1;
        for (n = 0; n < 30; n++)
            lp <<= 1;
        /* Sets bits 0, 3, 6 up to 63, giving 9249249249249249 in hex; the 1 is widened first
           because n exceeds the width of int. */
        for (n = 0; n < 64; n += 3)
            mask |= (uint64_t)1 << n;
        print_int(p);
        putchar(' ');
        print_int(lp);
        putchar(' ');
        print_hex((uint32_t)(mask >> 32), 8);
        print_hex((uint32_t)mask, 8);
        putchar('\n');
    }
    return 0;
}
