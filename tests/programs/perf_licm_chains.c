/* Loop-invariant chains: computations that depend on computations moved out
   of the same loop, next to values that must stay in the loop because an
   earlier value of the variable still reaches its reader. */
#include <stdio.h>

static int grid[8][8];
static volatile int seven = 7;

static void fill(void)
{
    int i, j;
    for (i = 0; i < 8; i++)
        for (j = 0; j < 8; j++)
            grid[i][j] = i * 10 + j;
}

/* Each row's pointer, and steps from it, are invariant in the inner loop. */
static long chain(int row, int n)
{
    long s = 0;
    int k;
    for (k = 0; k < n; k++) {
        int *p = &grid[row][0];
        int *q = p + 2;
        int *r = q + 3;
        s += *r + *q + k;
    }
    return s;
}

/* Under a condition, with the pointers read after the loop: only the
   computations move, and each step reads the one moved before it. */
static int cond_chain(const int *c, int row, int n)
{
    int *p = 0, *q = 0, *r = 0;
    int s = 0, k;
    for (k = 0; k < n; k++) {
        if (c[k]) {
            p = &grid[row][1];
            q = p + 2;
            r = q + 1;
            s += *r - *q;
        }
    }
    return s * 100 + (r ? *r : 0) + (p ? *p : 0);
}

/* x is read before its invariant computation in the loop: the first
   iteration reads the value from before the loop. */
static int earlier_value(int a, int b, int n)
{
    int x = 1, y, sum = 0, i;
    for (i = 0; i < n; i++) {
        y = x + 1;
        sum += y;
        x = a * b;
    }
    return sum;
}

/* Two invariant definitions reach the reader, depending on a branch. */
static int two_defs(int a, int b, int n)
{
    int t, u, sum = 0, i;
    for (i = 0; i < n; i++) {
        if (i & 1)
            t = a + b;
        else
            t = a - b;
        u = t * 3;
        sum += u;
    }
    return sum;
}

/* A register variable live across a call whose result is used. */
static int mul_through(short *p)
{
    p[1] += p[0] * p[2];
    return p[1];
}

int main(void)
{
    static const int flags[7] = {1, 0, 1, 1, 0, 0, 1};
    short v[3];
    int n = seven;

    fill();
    printf("chain %ld %ld\n", chain(3, n), chain(6, 1));
    printf("cond %d %d\n", cond_chain(flags, 2, n), cond_chain(flags + 4, 5, 2));
    printf("earlier %d %d\n", earlier_value(3, 4, n), earlier_value(3, 4, 1));
    printf("two defs %d\n", two_defs(9, 2, n));
    v[0] = 5;
    v[1] = 6;
    v[2] = 7;
    printf("mul %d\n", mul_through(v));
    return 0;
}
