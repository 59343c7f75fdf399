/* Expressions: short-circuit && and || (the right side runs only when needed),
   nested conditionals, pre- and post-increment of variables, array elements and
   pointers, compound assignments through side-effecting indexes, chained assignments,
   the comma operator, and a log of the calls to show their order at sequence points. */
#include <stdint.h>

#include "print_helpers.h"

/* Evaluates expressions with side effects and prints the values and the order of the calls. note
   appends a letter to this buffer and passes its value on, so it can stand as an operand; show_log
   prints the letters and empties the log. The remaining statements in main reuse the same few
   variables, so each result depends on the steps before it. */
static char log_text[64];
static int log_length;

static int note(char c, int value)
{
    /* The buffer has room for 63 letters and the terminator between two calls of show_log. */
    log_text[log_length++] = c;
    return value;
}

static void show_log(const char *label)
{
    log_text[log_length] = 0;
    print_str(label);
    putchar(' ');
    print_str(log_text);
    putchar('\n');
    log_length = 0;
}

static int sign(int32_t x)
{
    return x > 0 ? 1 : x < 0 ? -1 : 0;
}

static const char *classify(int a, int b)
{
    /* The gap must exceed 10 to count as far, so a gap of exactly 10 is still "below" or "above". */
    return a == b ? "equal" : a < b ? (b - a > 10 ? "far below" : "below") : (a - b > 10 ? "far above" : "above");
}

int main(void)
{
    int16_t v[6] = {10, 20, 30, 40, 50, 60};
    int16_t *p = v;
    int i = 0, j, a, b, c, r;
    int32_t big;

    /* b is skipped because a gave 0; f is skipped below because e gave 1. The log reads acdeghi
       and the four results form 0011, printed as 11. */
    r = note('a', 0) && note('b', 1);
    r = r * 10 + (note('c', 1) && note('d', 0));
    r = r * 10 + (note('e', 1) || note('f', 1));
    r = r * 10 + (note('g', 0) || note('h', 0) || note('i', 1));
    show_log("short circuit");
    print_labelled("results", r);
    /* One branch of each conditional runs: k gives 2 and o adds 30, so r is 32 and the log is
       jkmo. */
    r = note('j', 1) ? note('k', 2) : note('l', 3);
    r += note('m', 0) ? note('n', 20) : note('o', 30);
    show_log("conditional");
    print_labelled("results", r);

    /* The index is evaluated once per assignment. Elements 0, 1 and 3 become 15, 40 and 39, and i
       ends at 3. */
    v[i++] += 5;
    v[i++] *= 2;
    v[++i] -= 1;
    print_str("array");
    for (j = 0; j < 6; j++) {
        putchar(' ');
        print_int(v[j]);
    }
    putchar('\n');
    print_labelled("i", i);
    /* Adds 15, 30, 30 and 32. p stops at v[2], which the last two steps raise to 32. */
    j = *p++;
    j += *++p;
    j += (*p)++;
    j += ++*p;
    print_labelled("through pointer", j);
    print_labelled("pointer index", (int32_t)(p - v));
    print_labelled("changed", v[2]);

    a = b = c = 7;
    /* Groups from the right: c becomes 14, b becomes -7 and a becomes 0, so -686 is printed. */
    a += b -= c *= 2;
    print_labelled("chain", a * 10000L + b * 100 + c);
    i = (a = 3, b = a * 2, a + b);
    print_labelled("comma", i);
    big = 100000L;
    /* The steps give 400000, 133333, 333, 65869, 65870 and 65614. */
    big <<= 2;
    big /= 3;
    big %= 1000;
    big |= 0x10000L;
    big ^= 0x3;
    big &= ~0x100L;
    print_labelled("compound long", big);
    for (i = -2, r = 0; i <= 2; i++)
        r = r * 10 + sign((int32_t)i * 100000L) + 1;
    print_labelled("signs", r);
    print_str(classify(1, 1));
    putchar(' ');
    print_str(classify(1, 5));
    putchar(' ');
    print_str(classify(1, 50));
    putchar(' ');
    print_str(classify(9, 5));
    putchar(' ');
    print_str(classify(90, 5));
    putchar('\n');
    a = 5;
    b = a++ + 10;
    /* a is back at 5 and c is 10, so the line prints 51510. */
    c = --a * 2;
    print_labelled("increments", a * 10000L + b * 100 + c);
    print_labelled("not", !a + !!b + !(a - 5) * 10);
    print_labelled("relational values", (a < b) + (a > b) * 2 + (a == 5) * 4 + (b != 15) * 8);
    print_labelled("unary", -(-a) + ~a + +b);
    return 0;
}
