/* Multiplication, division and remainder checked against hand-written algorithms:
   shift-and-add multiplication and restoring division for 8-, 16-, 32- and 64-bit
   unsigned operands and sign-corrected versions for signed ones, over a few hundred
   pseudo-random operand pairs of each width (including divisors of 1 and maximal
   values). Only mismatches would be printed; the counts and a checksum are. */
#include <stdint.h>

#include "print_helpers.h"

/* Draws operand pairs from a deterministic generator and compares the built-in operators with
   results computed another way. For each pair main computes the unsigned quotient and remainder
   once, then the switch casts the operands to the width under test and sends each result through
   expect. That function counts differences and folds each result into a checksum, so the
   generator's start value and the order of draws and checks determine the final output. Operands
   are held in 64 bits and masked to the current width. */
static uint64_t state = 0x9E3779B97F4A7C15ULL;

static uint64_t next_random(void)
{
    /* Each shift-and-xor step is reversible, so a nonzero state never becomes zero, where the
       generator would stick. */
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
}

static uint64_t shift_add_multiply(uint64_t a, uint64_t b, int bits)
{
    uint64_t product = 0;
    int i;
    for (i = 0; i < bits; i++)
        if ((b >> i) & 1)
            product += a << i;
    /* Keeps the product modulo 2^bits, as the operators do: 200 * 3 in 8 bits is 600 & 255 = 88.
       Width 64 is handled apart because shifting a 64-bit value by 64 is undefined. */
    return bits == 64 ? product : product & ((1ULL << bits) - 1);
}

static uint64_t restoring_divide(uint64_t n, uint64_t d, int bits, uint64_t *remainder)
{
    uint64_t q = 0, r = 0;
    int i;
    /* Brings down one bit of n at a time from the top. For 13 / 5 in 4 bits r runs 1, 3, 6 - 5 =
       1, 3, giving quotient 2 and remainder 3. d must not be zero. */
    for (i = bits - 1; i >= 0; i--) {
        /* Doubling r can push its top bit out of 64 bits. The true value then exceeds any d, so d
           is subtracted anyway and the wrapped difference is correct. */
        int carry = (int)(r >> 63);
        r = (r << 1) | ((n >> i) & 1);
        if (carry || r >= d) {
            r -= d;
            q |= 1ULL << i;
        }
    }
    *remainder = r;
    return q;
}

static uint32_t checksum;
static int mismatches;

static void expect(const char *what, uint64_t got, uint64_t want)
{
    /* Both halves of the value are mixed in, whether it matches or not, so the checksum also
       depends on the order of calls. */
    checksum = checksum * 31 + (uint32_t)got + (uint32_t)(got >> 32);
    if (got != want) {
        mismatches++;
        /* Only the first five mismatches are printed, but all are counted. */
        if (mismatches <= 5) {
            print_str(what);
            print_str(" mismatch ");
            print_hex((uint32_t)(got >> 32), 8);
            print_hex((uint32_t)got, 8);
            putchar('\n');
        }
    }
}

static uint64_t pick(int bits)
{
    uint64_t v = next_random();
    /* The low three bits select special cases: 1, all ones (the unsigned maximum, or -1 when
       signed), or a value shifted right by its own top six bits, 0 to 63, to vary the magnitude. */
    switch (v & 7) {
    case 0: v = 1; break;
    case 1: v = ~0ULL; break;
    case 2: v >>= (unsigned)(v >> 58); break;
    default: break;
    }
    return bits == 64 ? v : v & ((1ULL << bits) - 1);
}

int main(void)
{
    static const int widths[] = {8, 16, 32, 64};
    int w, i, checks = 0;

    for (w = 0; w < 4; w++) {
        int bits = widths[w];
        for (i = 0; i < 150; i++) {
            uint64_t a = pick(bits), b = pick(bits), r, q;
            /* Masking to the width can leave zero, which is no valid divisor. */
            if (b == 0)
                b = 3;
            q = restoring_divide(a, b, bits, &r);
            switch (bits) {
            case 8: {
                uint8_t x = (uint8_t)a, y = (uint8_t)b;
                int8_t sx = (int8_t)x, sy = (int8_t)y;
                /* The unsigned cast matters with a 16-bit int, where 255 * 255 = 65025 would
                   overflow. */
                expect("mul8", (uint8_t)((unsigned)x * y), shift_add_multiply(a, b, 8));
                expect("div8", (uint8_t)(x / y), q);
                expect("mod8", (uint8_t)(x % y), r);
                /* The narrower signed results are compared with a 64-bit signed division. Even
                   -128 / -1 needs no exclusion here, since both sides compute 128 in a wider type. */
                expect("sdiv8", (uint64_t)(int64_t)(sx / sy), (uint64_t)((int64_t)sx / sy));
                expect("smod8", (uint64_t)(int64_t)(sx % sy), (uint64_t)((int64_t)sx % sy));
                break;
            }
            case 16: {
                uint16_t x = (uint16_t)a, y = (uint16_t)b;
                int16_t sx = (int16_t)x, sy = (int16_t)y;
                expect("mul16", (uint16_t)((unsigned)x * y), shift_add_multiply(a, b, 16));
                expect("div16", (uint16_t)(x / y), q);
                expect("mod16", (uint16_t)(x % y), r);
                /* The quotient 32768 does not fit a 16-bit int, so this pair is skipped; the 32-
                   and 64-bit cases do the same with their minimum. */
                if (!(sx == INT16_MIN && sy == -1)) {
                    expect("sdiv16", (uint64_t)(int64_t)(sx / sy), (uint64_t)((int64_t)sx / sy));
                    expect("smod16", (uint64_t)(int64_t)(sx % sy), (uint64_t)((int64_t)sx % sy));
                }
                break;
            }
            case 32: {
                uint32_t x = (uint32_t)a, y = (uint32_t)b;
                int32_t sx = (int32_t)x, sy = (int32_t)y;
                expect("mul32", x * y, shift_add_multiply(a, b, 32));
                expect("div32", x / y, q);
                expect("mod32", x % y, r);
                if (!(sx == INT32_MIN && sy == -1)) {
                    expect("sdiv32", (uint64_t)(int64_t)(sx / sy), (uint64_t)((int64_t)sx / sy));
                    expect("smod32", (uint64_t)(int64_t)(sx % sy), (uint64_t)((int64_t)sx % sy));
                }
                break;
            }
            default: {
                int64_t sx = (int64_t)a, sy = (int64_t)b;
                expect("mul64", a * b, shift_add_multiply(a, b, 64));
                expect("div64", a / b, q);
                expect("mod64", a % b, r);
                if (!(sx == INT64_MIN && sy == -1) && sy != 0) {
                    /* Divides magnitudes and restores the signs afterwards. Negating in unsigned
                       arithmetic also works for INT64_MIN, giving 2^63. The quotient is negative
                       when the signs differ and the remainder follows the dividend: -7 / 2 gives
                       -3 and -1. */
                    uint64_t ua = sx < 0 ? 0 - a : a, ub = sy < 0 ? 0 - b : b, ur;
                    uint64_t uq = restoring_divide(ua, ub, 64, &ur);
                    expect("sdiv64", (uint64_t)(sx / sy), (sx < 0) != (sy < 0) ? 0 - uq : uq);
                    expect("smod64", (uint64_t)(sx % sy), sx < 0 ? 0 - ur : ur);
                }
                break;
            }
            }
            checks++;
        }
    }
    print_labelled("operand pairs", checks);
    print_labelled("mismatches", mismatches);
    print_str("checksum ");
    print_hex(checksum, 8);
    putchar('\n');
    return 0;
}
