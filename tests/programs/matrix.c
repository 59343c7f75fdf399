/* Arrays and matrices: two-dimensional arrays passed to functions, matrix product and
   transpose, an exact determinant by fraction-free elimination (Bareiss) in 64 bits, a
   magic square built by the Siamese method and a spiral walk over a rectangle. */
#include <stdint.h>

#include "print_helpers.h"

/* Runs integer matrix and grid algorithms on small fixed-size arrays and prints their results. The
   matrix functions share the dimension N and take their inputs as const, with the determinant
   working on a private 64-bit copy. main multiplies two matrices while building the transpose of
   the first, whose determinant must equal the original's. It then checks the row and column sums
   of a 7 by 7 magic square and fills a 5 by 8 grid with letters along a spiral. */
#define N 4

static void multiply(const int16_t a[N][N], const int16_t b[N][N], int32_t out[N][N])
{
    int i, j, k;
    for (i = 0; i < N; i++)
        for (j = 0; j < N; j++) {
            /* The sum and each product are 32-bit because int may have 16 bits. out must not
               overlap a or b, whose elements are still being read. The first element is 600 - 2 +
               0 + 3 = 601. */
            int32_t sum = 0;
            for (k = 0; k < N; k++)
                sum += (int32_t)a[i][k] * b[k][j];
            out[i][j] = sum;
        }
}

static int64_t determinant(const int16_t m[N][N])
{
    /* previous holds the pivot of the preceding step and starts at 1, so the first step divides by
       nothing. */
    int64_t a[N][N], previous = 1;
    int i, j, k, sign = 1;
    for (i = 0; i < N; i++)
        for (j = 0; j < N; j++)
            a[i][j] = m[i][j];
    for (k = 0; k < N - 1; k++) {
        /* A zero pivot would make the next step divide by zero, so a lower row with a nonzero
           entry in this column is swapped in. If there is none the determinant is 0. Each swap
           flips the sign. */
        if (a[k][k] == 0) {
            for (i = k + 1; i < N && a[i][k] == 0; i++)
                ;
            if (i == N)
                return 0;
            for (j = 0; j < N; j++) {
                int64_t t = a[k][j];
                a[k][j] = a[i][j];
                a[i][j] = t;
            }
            sign = -sign;
        }
        /* The division by the previous pivot leaves no remainder, which keeps all entries
           integers. Column k is not cleared: a[i][k] is needed as multiplier for the whole row and
           is not read in later steps. For needs_swap the last entry becomes (-2 * 24 + 3 * 12) / 6
           = -2, and one swap makes the result 2. */
        for (i = k + 1; i < N; i++)
            for (j = k + 1; j < N; j++)
                a[i][j] = (a[i][j] * a[k][k] - a[i][k] * a[k][j]) / previous;
        previous = a[k][k];
    }
    return sign * a[N - 1][N - 1];
}

static void magic_square(int n, uint8_t square[7][7])
{
    int i, j, value;
    /* Zero marks a free cell, so the square must be cleared before the walk. n must be odd and at
       most 7. */
    for (i = 0; i < n; i++)
        for (j = 0; j < n; j++)
            square[i][j] = 0;
    i = 0;
    j = n / 2;
    for (value = 1; value <= n * n; value++) {
        square[i][j] = (uint8_t)value;
        /* The next cell is up and to the right, wrapping at the edges; adding n - 1 instead of
           subtracting 1 keeps the operand of % from going negative. If it is taken, the walk steps
           down instead: for n = 7, value 7 is at (1, 2), (0, 3) already holds 1, so 8 goes to (2,
           2). */
        if (square[(i + n - 1) % n][(j + 1) % n] != 0) {
            i = (i + 1) % n;
        } else {
            i = (i + n - 1) % n;
            j = (j + 1) % n;
        }
    }
}

int main(void)
{
    static const int16_t a[N][N] = {{2, -1, 0, 3}, {1, 4, -2, 0}, {0, 5, 1, -1}, {7, 0, 2, 2}};
    static const int16_t b[N][N] = {{300, 0, 1, -4}, {2, 2, 2, 2}, {-9, 8, 7, 6}, {1, 0, 0, 1000}};
    static const int16_t singular[N][N] = {{1, 2, 3, 4}, {2, 4, 6, 8}, {0, 1, 0, 1}, {5, 5, 5, 5}};
    static const int16_t needs_swap[N][N] = {{0, 2, 1, 0}, {3, 0, 0, 1}, {0, 0, 4, 2}, {1, 1, 0, 0}};
    int32_t product[N][N];
    int16_t transposed[N][N];
    uint8_t square[7][7];
    char grid[5][8];
    int i, j, sums_ok = 1;
    int top = 0, bottom = 4, left = 0, right = 7, letter = 0;

    multiply(a, b, product);
    for (i = 0; i < N; i++) {
        for (j = 0; j < N; j++) {
            putchar(' ');
            print_int(product[i][j]);
            transposed[j][i] = a[i][j];
        }
        putchar('\n');
    }
    print_str("transposed row 0");
    for (j = 0; j < N; j++) {
        putchar(' ');
        print_int(transposed[0][j]);
    }
    putchar('\n');
    print_labelled("det a", (int32_t)determinant(a));
    print_labelled("det b", (int32_t)determinant(b));
    print_labelled("det singular", (int32_t)determinant(singular));
    print_labelled("det needs swap", (int32_t)determinant(needs_swap));
    /* The cast is needed because C does not implicitly convert a pointer to int16_t rows into one
       to const rows. */
    print_labelled("det aT", (int32_t)determinant((const int16_t(*)[N])transposed));

    magic_square(7, square);
    for (i = 0; i < 7; i++) {
        int row = 0, column = 0;
        for (j = 0; j < 7; j++) {
            row += square[i][j];
            column += square[j][i];
        }
        /* The numbers 1 to 49 add up to 1225, so each of the 7 rows and columns must hold 175. */
        if (row != 175 || column != 175)
            sums_ok = 0;
    }
    print_labelled("magic sums ok", sums_ok);
    print_str("magic row 3");
    for (j = 0; j < 7; j++) {
        putchar(' ');
        print_int(square[3][j]);
    }
    putchar('\n');

    /* The four bounds enclose the cells still empty, and each side shrinks its bound so that
       corners are written once. The laps write 22, 14 and 4 letters, 40 in all. */
    while (top <= bottom && left <= right) {
        for (j = left; j <= right; j++)
            grid[top][j] = (char)('a' + letter++ % 26);
        for (i = ++top; i <= bottom; i++)
            grid[i][right] = (char)('a' + letter++ % 26);
        /* On the last lap a single row is left and is already filled; without this test the walk
           would run back over it. */
        if (top <= bottom)
            for (j = --right; j >= left; j--)
                grid[bottom][j] = (char)('a' + letter++ % 26);
        else
            --right;
        if (left <= right)
            for (i = --bottom; i >= top; i--)
                grid[i][left] = (char)('a' + letter++ % 26);
        left++;
    }
    for (i = 0; i < 5; i++) {
        for (j = 0; j < 8; j++)
            putchar(grid[i][j]);
        putchar('\n');
    }
    return 0;
}
