/* Conway's game of life on a 16 x 12 torus held in two byte grids that swap roles
   each generation: a glider, a blinker and an R-pentomino evolve for 40 generations;
   the populations are printed every 5 generations and the final grid at the end. */
#include <stdint.h>

#include "print_helpers.h"

/* main stamps three shapes into the first grid, then lets step compute each generation from one
   grid into the other and flips the index of the current one. Cells hold exactly 0 or 1, which
   lets neighbours and step count by adding them. Both edges wrap around. The final grid is also
   reduced to a 16-bit fingerprint. */
#define W 16
#define H 12

static uint8_t grids[2][H][W];

/* Only sets cells, so dots leave earlier shapes intact. Each row string ends at its terminator,
   and parts past an edge wrap to the other side. */
static void place(uint8_t (*g)[W], int row, int column, const char *const *shape, int rows)
{
    int r, c;
    for (r = 0; r < rows; r++)
        for (c = 0; shape[r][c]; c++)
            if (shape[r][c] == '#')
                g[(row + r) % H][(column + c) % W] = 1;
}

static int neighbours(uint8_t (*g)[W], int row, int column)
{
    int dr, dc, n = 0;
    /* Adding H or W before the remainder keeps the index from going negative: row 0 with dr = -1
       gives 11 % 12 = 11. */
    for (dr = -1; dr <= 1; dr++)
        for (dc = -1; dc <= 1; dc++)
            if (dr != 0 || dc != 0)
                n += g[(row + dr + H) % H][(column + dc + W) % W];
    return n;
}

/* The grids must differ, or later cells would count neighbours already updated. */
static int step(uint8_t (*from)[W], uint8_t (*to)[W])
{
    int r, c, population = 0;
    for (r = 0; r < H; r++)
        for (c = 0; c < W; c++) {
            int n = neighbours(from, r, c);
            to[r][c] = (uint8_t)(n == 3 || (n == 2 && from[r][c]));
            population += to[r][c];
        }
    return population;
}

/* Rotates for every cell, dead ones too, so the result depends on where live cells lie and not
   just on their number. */
static uint16_t fingerprint(uint8_t (*g)[W])
{
    uint16_t h = 0;
    int r, c;
    for (r = 0; r < H; r++)
        for (c = 0; c < W; c++)
            h = (uint16_t)((h << 1 | h >> 15) ^ (g[r][c] ? r * W + c : 0));
    return h;
}

int main(void)
{
    static const char *const glider[] = {".#.", "..#", "###"};
    static const char *const blinker[] = {"###"};
    static const char *const r_pentomino[] = {".##", "##.", ".#."};
    int generation, current = 0, r, c, population = 0;

    place(grids[0], 0, 0, glider, 3);
    place(grids[0], 2, 10, blinker, 1);
    place(grids[0], 7, 6, r_pentomino, 3);
    for (generation = 1; generation <= 40; generation++) {
        population = step(grids[current], grids[1 - current]);
        /* After 40 flips the index is 0 again. */
        current = 1 - current;
        if (generation % 5 == 0) {
            print_int(population);
            putchar(' ');
        }
    }
    putchar('\n');
    for (r = 0; r < H; r++) {
        for (c = 0; c < W; c++)
            putchar(grids[current][r][c] ? '#' : '.');
        putchar('\n');
    }
    print_labelled("fingerprint", fingerprint(grids[current]));
    print_labelled("population", population);
    return 0;
}
