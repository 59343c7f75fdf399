/* Variable-length arrays: sizes from parameters and from computed values, sizeof of a
   VLA, two-dimensional VLA parameters, a VLA declared inside a loop with a different
   length each time (its storage is released every iteration), Pascal's triangle and a
   convolution. */
#include <stdint.h>

#include "print_helpers.h"

/* n has to come before m, whose row length depends on it. For the 5 by 5 matrix from fill the
   diagonal is 2, 3, 6, 11, 18, so the result is 40. */
static int32_t trace(int n, int16_t m[n][n])
{
    int32_t t = 0;
    int i;
    for (i = 0; i < n; i++)
        t += m[i][i];
    return t;
}

static void fill(int rows, int columns, int16_t m[rows][columns])
{
    int i, j;
    for (i = 0; i < rows; i++)
        for (j = 0; j < columns; j++)
            m[i][j] = (int16_t)((i + 1) * (j + 2) - 3 * i);
}

/* Needs 0 <= k_print <= n. The total is 2 to the power n, so n = 30 is the largest that fits
   int32_t. */
static int32_t pascal_row_sum(int n, int k_print)
{
    int32_t row[n + 1];
    int32_t total = 0;
    int i, j;
    for (i = 0; i <= n; i++) {
        row[i] = 1;
        /* Going downward keeps row[j - 1] at its value from the previous row; 1 3 3 1 becomes 1 4
           6 4 1. */
        for (j = i - 1; j > 0; j--)
            row[j] += row[j - 1];
    }
    for (i = 0; i <= n; i++)
        total += row[i];
    print_int(row[k_print]);
    putchar(' ');
    return total;
}

static void convolve(int na, const int16_t *a, int nb, const int16_t *b)
{
    int32_t out[na + nb - 1];
    int i, j;
    /* A variable-length array cannot take an initializer list, so the sums are cleared by hand. */
    for (i = 0; i < na + nb - 1; i++)
        out[i] = 0;
    for (i = 0; i < na; i++)
        for (j = 0; j < nb; j++)
            out[i + j] += (int32_t)a[i] * b[j];
    for (i = 0; i < na + nb - 1; i++) {
        putchar(' ');
        print_int(out[i]);
    }
    putchar('\n');
}

int main(void)
{
    int n = 5, round;
    static const int16_t a[] = {1, 2, 3, 4}, b[] = {1000, -1, 10};

    {
        int16_t square[n][n];
        int16_t rect[n - 2][n + 1];
        fill(n, n, square);
        fill(n - 2, n + 1, rect);
        print_labelled("trace", trace(n, square));
        /* The last element, rect[2][5], is 3 * 7 - 6 = 15. */
        print_labelled("rect corner", rect[n - 3][n]);
        print_labelled("elements", (int32_t)(sizeof square / sizeof square[0][0]));
        print_labelled("row elements", (int32_t)(sizeof rect[0] / sizeof rect[0][0]));
        print_labelled("rows", (int32_t)(sizeof rect / sizeof rect[0]));
    }

    for (round = 1; round <= 6; round++) {
        /* The extra element holds the terminator, and sizeof counts it: round 1 prints abc and 4,
           round 6 prints 18 letters and 19. */
        char text[round * 3 + 1];
        int i;
        for (i = 0; i < round * 3; i++)
            text[i] = (char)('a' + (i * round) % 26);
        text[round * 3] = 0;
        print_str(text);
        putchar(' ');
        print_int((int32_t)sizeof text);
        putchar('\n');
    }

    /* The middle entry is printed while the argument is evaluated, so 184756 appears ahead of the
       label. */
    print_labelled("pascal 20", pascal_row_sum(20, 10));
    print_labelled("pascal 30", pascal_row_sum(30, 15));
    convolve(4, a, 3, b);
    convolve(1, b, 3, b);
    return 0;
}
