/* Bit manipulation: population count, parity, leading and trailing zeros, bit
   reversal, Gray code, rotations, isolating and clearing the lowest set bit, and
   packing fields into a 32-bit word. */
#include <stdint.h>

#include "print_helpers.h"

/* x & (x - 1) clears the lowest set bit, so the loop runs once per set bit: F0, E0, C0, 80, 0
   counts 4. */
static int popcount32(uint32_t x)
{
    int n = 0;
    while (x != 0) {
        x &= x - 1;
        n++;
    }
    return n;
}

/* Zero needs its own answer, because no shift would ever bring a set bit to position 15 and the
   loop would not end. The same holds for bit 0 in trailing_zeros32. */
static int leading_zeros16(uint16_t x)
{
    int n = 0;
    if (x == 0)
        return 16;
    while (!(x & 0x8000u)) {
        x = (uint16_t)(x << 1);
        n++;
    }
    return n;
}

static int trailing_zeros32(uint32_t x)
{
    int n = 0;
    if (x == 0)
        return 32;
    while (!(x & 1)) {
        x >>= 1;
        n++;
    }
    return n;
}

/* Swaps neighbouring bits, then pairs, then nibbles, then bytes. 0x5678 becomes A9B4, A6E1, 6A1E
   and finally 1E6A. */
static uint16_t reverse16(uint16_t x)
{
    x = (uint16_t)(((x & 0x5555u) << 1) | ((x >> 1) & 0x5555u));
    x = (uint16_t)(((x & 0x3333u) << 2) | ((x >> 2) & 0x3333u));
    x = (uint16_t)(((x & 0x0F0Fu) << 4) | ((x >> 4) & 0x0F0Fu));
    return (uint16_t)((x << 8) | (x >> 8));
}

/* A count of 0 is handled apart because x << 32 is undefined for a 32-bit value; the mask makes a
   count of 32 behave like 0. */
static uint32_t rotate_right32(uint32_t x, unsigned n)
{
    n &= 31;
    return n == 0 ? x : (x >> n) | (x << (32 - n));
}

/* Minute takes bits 0 to 10, day 11 to 15, month 16 to 19 and year 20 to 31. Nothing is masked, so
   a value too wide for its field would spill into the next. The casts come before the shifts
   because unsigned may have 16 bits. */
static uint32_t pack(unsigned year, unsigned month, unsigned day, unsigned minute)
{
    return ((uint32_t)year << 20) | ((uint32_t)month << 16) | ((uint32_t)day << 11) | minute;
}

int main(void)
{
    static const uint32_t samples[] = {0, 1, 0x80000000UL, 0xFFFFFFFFUL, 0x12345678UL, 0x00F000F0UL, 0xAAAA5555UL};
    unsigned i;
    uint32_t packed;
    uint16_t gray_errors = 0;

    for (i = 0; i < sizeof samples / sizeof samples[0]; i++) {
        uint32_t x = samples[i];
        print_hex(x, 8);
        putchar(' ');
        print_int(popcount32(x));
        putchar(' ');
        print_int(popcount32(x) & 1);
        putchar(' ');
        /* Just the upper half is examined, so the sample 1 prints 16. */
        print_int(leading_zeros16((uint16_t)(x >> 16)));
        putchar(' ');
        print_int(trailing_zeros32(x));
        putchar(' ');
        print_hex(reverse16((uint16_t)x), 4);
        putchar(' ');
        /* 0 - x is the two's complement, which shares with x just the lowest set bit: 0x12345678
           gives 8. The next value clears that bit instead, giving 12345670. */
        print_hex(x & (0 - x), 8);
        putchar(' ');
        print_hex(x & (x - 1), 8);
        putchar(' ');
        print_hex(rotate_right32(x, i * 5), 8);
        putchar('\n');
    }

    /* consecutive Gray codes differ in exactly one bit, and decoding inverts encoding */
    for (i = 0; i < 1024; i++) {
        uint16_t g = (uint16_t)(i ^ (i >> 1));
        uint16_t next = (uint16_t)((i + 1) ^ ((i + 1) >> 1));
        uint16_t decoded = g;
        uint16_t shift;
        /* Each step doubles the number of higher bits folded into every bit, so shifts of 1, 2, 4
           and 8 cover 16 bits. For i = 5, g is 7, which becomes 4 and then 5 again. */
        for (shift = 1; shift < 16; shift <<= 1)
            decoded ^= (uint16_t)(decoded >> shift);
        if (popcount32((uint32_t)(g ^ next)) != 1 || decoded != i)
            gray_errors++;
    }
    print_labelled("gray errors", gray_errors);
    print_str("gray 0..15");
    for (i = 0; i < 16; i++) {
        putchar(' ');
        print_hex(i ^ (i >> 1), 1);
    }
    putchar('\n');

    /* The packed word is 7EACB4D2; the shifts and masks below take the four arguments out again. */
    packed = pack(2026, 12, 22, 1234);
    print_hex(packed, 8);
    putchar(' ');
    print_uint(packed >> 20);
    putchar(' ');
    print_uint((packed >> 16) & 15);
    putchar(' ');
    print_uint((packed >> 11) & 31);
    putchar(' ');
    print_uint(packed & 0x7FF);
    putchar('\n');

    {
        /* The value goes from 8008 to 80F7 through the exclusive or, which also turns bit 3 off,
           and to 80F6 once bit 0 is cleared. Both tests after it therefore print 1. */
        uint16_t flags = 0;
        flags |= 1u << 3;
        flags |= 1u << 15;
        flags ^= 0x00FF;
        flags &= (uint16_t)~(1u << 0);
        print_hex(flags, 4);
        putchar(' ');
        print_int((flags >> 15) & 1);
        putchar(' ');
        print_int(!(flags & 0x0008u));
        putchar('\n');
    }
    return 0;
}
