/* Booleans: _Bool through stdbool.h, conversion of any scalar to 0 or 1 on assignment,
   arrays of bool, functions returning bool, and a brute-force satisfiability search that
   counts the assignments of 12 variables satisfying a fixed formula in conjunctive form. */
#include <stdint.h>
#include <stdbool.h>

#include "print_helpers.h"

/* each clause has three literals: variable number + 1, negative for a negated variable */
static const int8_t clauses[][3] = {
    {1, -2, 3}, {-1, 4, 5}, {2, -6, 7}, {-3, -4, 8}, {6, 9, -10}, {-7, 11, 12}, {-5, -8, -12},
    {10, -11, 1}, {-9, 2, 4}, {3, 5, -7}, {-2, -10, 11}, {8, 12, -6}, {-1, -3, 9}, {7, -8, 10},
};

static bool satisfied(const bool value[12])
{
    unsigned c;
    for (c = 0; c < sizeof clauses / sizeof clauses[0]; c++) {
        bool any = false;
        int k;
        for (k = 0; k < 3 && !any; k++) {
            int literal = clauses[c][k];
            any = literal > 0 ? value[literal - 1] : !value[-literal - 1];
        }
        if (!any)
            return false;
    }
    return true;
}

static bool is_power_of_two(uint32_t x)
{
    return x && !(x & (x - 1));
}

int main(void)
{
    bool value[12];
    bool b;
    uint16_t mask, first = 0;
    int32_t count = 0, weight = 0;
    int i, powers = 0;
    int32_t *pointer = &count;

    b = 256;
    print_labelled("256", b);
    b = 0.25f;
    print_labelled("0.25", b);
    b = pointer;
    print_labelled("pointer", b);
    b = -1;
    b = b + 1;
    print_labelled("true + 1", b);
    b = false;
    b = !b;
    print_labelled("not false", b);
    print_labelled("sizeof is small", sizeof(bool) <= sizeof(int));
    print_labelled("true + true", true + true);

    for (mask = 0; mask < 4096; mask++) {
        for (i = 0; i < 12; i++)
            value[i] = (mask >> i) & 1;
        if (satisfied(value)) {
            if (count == 0)
                first = mask;
            count++;
            for (i = 0; i < 12; i++)
                weight += value[i];
        }
    }
    print_labelled("solutions", count);
    print_labelled("true literals", weight);
    print_str("first ");
    print_hex(first, 3);
    putchar('\n');

    for (i = 0; i < 40; i++)
        powers += is_power_of_two((uint32_t)i * 3u + 1u);
    print_labelled("powers of two", powers);
    print_labelled("2^31", is_power_of_two(0x80000000UL));
    return 0;
}
