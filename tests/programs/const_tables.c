/* Constant tables in read-only data: a quarter-wave sine table used with its
   symmetries for a whole turn, a seven-segment font that draws digits as text, a sorted
   keyword table searched by binary search, and a table of structures with function
   pointers. const_tables_data (-const-in-data) and const_tables_far (-near-threshold=0)
   place the same tables elsewhere. */
#include <stdint.h>
#include <stddef.h>

#include "print_helpers.h"

/* Has 65 entries rather than 64, because the mirrored quadrants read index 64, the peak, when
   their own index is 0. */
static const int16_t quarter_sine[65] = {
    0, 804, 1608, 2410, 3212, 4011, 4808, 5602, 6393,
    7179, 7962, 8739, 9512, 10278, 11039, 11793, 12539, 13279,
    14010, 14732, 15446, 16151, 16846, 17530, 18204, 18868, 19519,
    20159, 20787, 21403, 22005, 22594, 23170, 23731, 24279, 24811,
    25329, 25832, 26319, 26790, 27245, 27683, 28105, 28510, 28898,
    29268, 29621, 29956, 30273, 30571, 30852, 31113, 31356, 31580,
    31785, 31971, 32137, 32285, 32412, 32521, 32609, 32678, 32728,
    32757, 32767,
};

/* segments a..g as bits 0..6 */
static const uint8_t seven_segment[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};

/* Must stay in ascending byte order, with a prefix such as "do" before "double", or the binary
   search in find_keyword misses entries. */
static const char *const keywords[] = {
    "auto", "break", "case", "char", "const", "continue", "default", "do", "double", "else", "enum",
    "extern", "float", "for", "goto", "if", "int", "long", "register", "return", "short", "signed",
    "sizeof", "static", "struct", "switch", "typedef", "union", "unsigned", "void", "volatile", "while",
};

static int16_t twice(int16_t x) { return (int16_t)(x * 2); }
static int16_t square(int16_t x) { return (int16_t)(x * x); }
static int16_t negate(int16_t x) { return (int16_t)-x; }

static const struct {
    char name[8];
    int16_t (*apply)(int16_t);
    int16_t argument;
} operations[] = {{"twice", twice, 21}, {"square", square, -12}, {"negate", negate, 300}};

/* angle in 1/256 of a turn */
static int16_t sine(uint8_t angle)
{
    /* The top two bits choose the quadrant and the low six the position in it. Odd quadrants read
       the table backwards and the upper two negate. Angle 74 is quadrant 1, index 10, so it reads
       entry 54 and returns 31785. */
    uint8_t quadrant = angle >> 6, index = angle & 63;
    switch (quadrant) {
    case 0: return quarter_sine[index];
    case 1: return quarter_sine[64 - index];
    case 2: return (int16_t)-quarter_sine[index];
    default: return (int16_t)-quarter_sine[64 - index];
    }
}

/* Returns the difference of the first unequal characters, negative if a sorts first. Stopping at
   the end of a makes a prefix sort lower: "integer" against "int" compares 'e' with 0 and is
   positive. */
static int compare(const char *a, const char *b)
{
    while (*a && *a == *b)
        a++, b++;
    return (unsigned char)*a - (unsigned char)*b;
}

static int find_keyword(const char *word)
{
    /* Both bounds are signed because high can reach -1: "a" sorts before "auto" at index 0, which
       ends the loop and returns -1. */
    int low = 0, high = (int)(sizeof keywords / sizeof keywords[0]) - 1;
    while (low <= high) {
        int mid = (low + high) / 2, c = compare(word, keywords[mid]);
        if (c == 0)
            return mid;
        if (c < 0)
            high = mid - 1;
        else
            low = mid + 1;
    }
    return -1;
}

/* Output goes line by line, so the string is walked once for each of the three rows and every
   digit adds three columns. The characters must be '0' to '9', since they index the font directly. */
static void draw(const char *digits)
{
    int row;
    for (row = 0; row < 3; row++) {
        const char *d;
        for (d = digits; *d; d++) {
            uint8_t s = seven_segment[*d - '0'];
            if (row == 0) {
                putchar(' ');
                putchar(s & 0x01 ? '_' : ' ');
                putchar(' ');
            } else {
                /* Row 1 shows segments f, g and b, and row 2 shows e, d and c. The digit 1 is
                   0x06, segments b and c, so just the right-hand bars appear. */
                uint8_t side_low = row == 1 ? 0x20 : 0x10, middle = row == 1 ? 0x40 : 0x08,
                        side_high = row == 1 ? 0x02 : 0x04;
                putchar(s & side_low ? '|' : ' ');
                putchar(s & middle ? '_' : ' ');
                putchar(s & side_high ? '|' : ' ');
            }
        }
        putchar('\n');
    }
}

int main(void)
{
    static const char *const probes[] = {"int", "auto", "while", "goto", "integer", "a", "zzz", "struct"};
    int32_t sum = 0, sum_squares = 0;
    unsigned i;

    for (i = 0; i < 256; i++) {
        int16_t s = sine((uint8_t)i);
        /* Angles half a turn apart have opposite values, so the sum over the whole turn is 0. */
        sum += s;
        /* The cast makes the multiplication 32 bits wide, and 32767 squared still fits. Shifting
           each square down by 16 before adding keeps the total over 256 angles in range. */
        sum_squares += ((int32_t)s * s) >> 16;
    }
    print_labelled("sine sum", sum);
    print_labelled("sine squares", sum_squares);
    print_str("samples");
    for (i = 0; i < 256; i += 37) {
        putchar(' ');
        print_int(sine((uint8_t)i));
    }
    putchar('\n');
    draw("0123456789");
    draw("65816");
    for (i = 0; i < sizeof probes / sizeof probes[0]; i++) {
        print_str(probes[i]);
        putchar('=');
        print_int(find_keyword(probes[i]));
        putchar(' ');
    }
    putchar('\n');
    for (i = 0; i < 3; i++) {
        print_str(operations[i].name);
        putchar(' ');
        /* Calls through the pointer stored in the constant table; the results are 42, 144 and
           -300. */
        print_int(operations[i].apply(operations[i].argument));
        putchar('\n');
    }
    return 0;
}
