/* switch statements: a dense switch (jump-table sized), a sparse one with large and
   negative case values, fall-through chains, default in the middle, switches on char,
   on 32-bit and on 64-bit values and nested switches (Duff's device is in duff.c). */
#include <stdint.h>

#include "print_helpers.h"

/* Maps inputs to small numbers or names through switch statements, so that the printed value tells
   which branch was taken. roman adds up what roman_value gives for each letter, while the other
   functions stand alone. main passes them values that match a case as well as values that match
   none, and prints the results in a fixed order. */
static int roman_value(char c)
{
    switch (c) {
    case 'I': return 1;
    case 'V': return 5;
    case 'X': return 10;
    case 'L': return 50;
    case 'C': return 100;
    case 'D': return 500;
    case 'M': return 1000;
    default: return 0;
    }
}

/* A letter smaller than its right neighbour is subtracted: MCMXCIV is 1000 - 100 + 1000 - 10 + 100
   - 1 + 5 = 1994. At the last letter s[1] is the terminator, whose value is 0, so that letter is
   added. */
static int roman(const char *s)
{
    int total = 0;
    for (; *s; s++) {
        int v = roman_value(s[0]), next = roman_value(s[1]);
        total += v < next ? -v : v;
    }
    return total;
}

/* The place of default among the cases has no effect, since it is taken only when no case matches:
   main gets "bad" for -1 and 10. Each branch assigns name, so "?" is not returned. */
static const char *day_name(int day)
{
    const char *name = "?";
    switch (day) {
    case 0: name = "sun"; break;
    case 1: name = "mon"; break;
    case 2: name = "tue"; break;
    case 3: name = "wed"; break;
    default: name = "bad"; break;
    case 4: name = "thu"; break;
    case 5: name = "fri"; break;
    case 6: name = "sat"; break;
    case 7: case 8: case 9: name = "later"; break;
    }
    return name;
}

/* The whole 32-bit value has to be compared: the low 16 bits of 65536 are all zero and would
   otherwise match case 0. Values without a case, such as 405, leave the switch and return 0. */
static int classify(int32_t code)
{
    switch (code) {
    case -100000L: return 1;
    case -1: return 2;
    case 0: return 3;
    case 200: return 4;
    case 404: return 5;
    case 32767: return 6;
    case 65536L: return 7;
    case 1000000L: return 8;
    case 2147483647L: return 9;
    }
    return 0;
}

/* 0x100000001 has the low half of case 1 and the high half of the first case, so it reaches
   default only if both halves are compared. */
static int wide_switch(int64_t v)
{
    switch (v) {
    case 0x100000000LL: return 1;
    case -0x100000000LL: return 2;
    case 1: return 3;
    default: return 4;
    }
}

/* the number of steps of a fall-through chain grows with the entry point */
static int fall(int entry)
{
    int steps = 0;
    /* Entry 3 runs the last three additions and gives 111; entry 5 gives 11111, which still fits
       in a 16-bit int. Entry 6 matches nothing and leaves 0. */
    switch (entry) {
    case 5: steps += 10000;
        /* fall through */
    case 4: steps += 1000;
        /* fall through */
    case 3: steps += 100;
        /* fall through */
    case 2: steps += 10;
        /* fall through */
    case 1: steps += 1;
        /* Ends the chain here; without it entries 1 to 5 would run on into case 0 and return -1. */
        break;
    case 0:
        steps = -1;
    }
    return steps;
}

static int nested(int a, int b)
{
    switch (a) {
    case 1:
        switch (b) {
        case 1: return 11;
        /* Leaves only the inner switch, so control arrives at return 12 below. */
        case 2: break;
        default: return 19;
        }
        return 12;
    case 2:
        return b == 0 ? 20 : 29;
    }
    return 0;
}

int main(void)
{
    static const char *numerals[] = {"MCMXCIV", "MMXXVI", "XLII", "IX", "CDXLIV", "MMMCMXCIX"};
    static const int32_t codes[] = {-100000L, -1, 0, 1, 200, 404, 405, 32767, 65536L, 1000000L, 2147483647L, -2147483647L};
    unsigned i;

    for (i = 0; i < 6; i++) {
        print_str(numerals[i]);
        putchar('=');
        print_int(roman(numerals[i]));
        putchar(' ');
    }
    putchar('\n');
    /* Covers -1 to 10, one value beyond the cases at each end. */
    for (i = 0; i < 12; i++) {
        print_str(day_name((int)i - 1));
        putchar(' ');
    }
    putchar('\n');
    for (i = 0; i < sizeof codes / sizeof codes[0]; i++)
        print_int(classify(codes[i]));
    putchar(' ');
    print_int(wide_switch(0x100000000LL));
    print_int(wide_switch(-0x100000000LL));
    print_int(wide_switch(1));
    print_int(wide_switch(0x100000001LL));
    putchar('\n');
    for (i = 0; i < 7; i++) {
        print_int(fall((int)i));
        putchar(' ');
    }
    putchar('\n');
    print_int(nested(1, 1));
    putchar(' ');
    print_int(nested(1, 2));
    putchar(' ');
    print_int(nested(1, 3));
    putchar(' ');
    print_int(nested(2, 0));
    putchar(' ');
    print_int(nested(2, 5));
    putchar(' ');
    print_int(nested(3, 3));
    putchar('\n');
    return 0;
}
