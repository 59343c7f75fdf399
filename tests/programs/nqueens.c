/* Backtracking: the n-queens problem for n = 1 to 9 solved twice, once with arrays of
   occupied columns and diagonals and once with bit masks, which must agree; the first
   8-queens solution is drawn, and a subset-sum search counts the ways to reach a target. */
#include <stdint.h>

#include "print_helpers.h"

/* Counts solutions by depth-first search, placing one queen per row and undoing each choice before
   trying the next. The array version shares its board, occupancy flags and counter through
   file-level variables, so main resets the counter and the capture flag before each run. The mask
   version passes its state by value and needs no undoing. main compares the two counts for each
   board size and draws the board captured for n = 8. */
static int8_t column_of[12];
static uint8_t column_used[12], up_used[24], down_used[24];
static int32_t solutions;
static int8_t first[12];
static int have_first;

static void place(int row, int n)
{
    int c;
    if (row == n) {
        if (!have_first) {
            for (c = 0; c < n; c++)
                first[c] = column_of[c];
            have_first = 1;
        }
        solutions++;
        return;
    }
    for (c = 0; c < n; c++) {
        /* Squares on one diagonal share row + c, on the other row - c; adding n - 1 keeps that
           index at 0 or more. */
        if (column_used[c] || up_used[row + c] || down_used[row - c + n - 1])
            continue;
        column_used[c] = up_used[row + c] = down_used[row - c + n - 1] = 1;
        column_of[row] = (int8_t)c;
        place(row + 1, n);
        /* Clearing the marks leaves the arrays empty when the search ends, ready for the next n. */
        column_used[c] = up_used[row + c] = down_used[row - c + n - 1] = 0;
    }
}

static int32_t bits_solve(uint16_t all, uint16_t columns, uint16_t left, uint16_t right)
{
    int32_t count = 0;
    uint16_t free_squares;
    if (columns == all)
        return 1;
    /* left and right hold the diagonal attacks on the current row. With n = 4 and a first queen at
       bit 0010, the next row has 0100, 0001 and column 0010 blocked, leaving 1000. Bits shifted
       past the board are masked off by all. */
    free_squares = (uint16_t)(all & ~(columns | left | right));
    while (free_squares) {
        /* Isolates the lowest set bit, for example 1100 gives 0100. */
        uint16_t bit = (uint16_t)(free_squares & (0u - free_squares));
        free_squares = (uint16_t)(free_squares - bit);
        count += bits_solve(all, (uint16_t)(columns | bit), (uint16_t)((left | bit) << 1),
                            (uint16_t)((right | bit) >> 1));
    }
    return count;
}

static int subset_ways(const int16_t *v, int n, int16_t target)
{
    /* Tested before n, so a target reached with the last value still counts. Stopping here and at
       negative targets relies on all values being positive. */
    if (target == 0)
        return 1;
    if (n == 0 || target < 0)
        return 0;
    return subset_ways(v + 1, n - 1, (int16_t)(target - v[0])) + subset_ways(v + 1, n - 1, target);
}

int main(void)
{
    static const int16_t coins[] = {1, 2, 3, 5, 8, 13, 21, 34, 55, 89, 144, 233};
    int n, r, c, agree = 1;

    print_str("queens");
    for (n = 1; n <= 9; n++) {
        int32_t by_bits = bits_solve((uint16_t)((1u << n) - 1), 0, 0, 0);
        solutions = 0;
        /* Starting with the flag already set for other sizes keeps first for the 8-queens board
           alone. */
        have_first = n != 8;
        place(0, n);
        if (solutions != by_bits)
            agree = 0;
        putchar(' ');
        print_int(solutions);
    }
    putchar('\n');
    print_labelled("agree", agree);
    for (r = 0; r < 8; r++) {
        for (c = 0; c < 8; c++)
            putchar(first[r] == c ? 'Q' : '.');
        putchar('\n');
    }
    print_labelled("subsets to 100", subset_ways(coins, 12, 100));
    print_labelled("subsets to 233", subset_ways(coins, 12, 233));
    print_labelled("subsets to 1", subset_ways(coins, 12, 1));
    return 0;
}
