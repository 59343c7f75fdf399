/* Every zero-page register scratch: a function with a variable-length array keeps its
   frame pointer in r26/r27 across calls, and callees that use r26/r27 keep them too. */
#include <stdio.h>

static void fill(int r, int c, short m[r][c])
{
    for (int i = 0; i < r; i++)
        for (int j = 0; j < c; j++)
            m[i][j] = i * 3 + j;
}

/* Enough live values to reach r26/r27 in the callee. */
static long busy(long a, long b, long c, long d)
{
    long e = a * b, f = b * c, g = c * d, h = d * a, i = a + c, j = b + d, k = a - d;
    long l = e ^ f, m = g | h, n = i & j;
    return e + f + g + h + i + j + k + l + m + n;
}

static int sum_vla(int n)
{
    int v[n];
    int s = 0;
    for (int i = 0; i < n; i++) {
        v[i] = (int)busy(i, i + 1, i + 2, i + 3);
        s += v[i] & 255;
    }
    for (int i = 0; i < n; i++)
        s += v[i] % 7;
    return s;
}

int main(void)
{
    int n = 5;
    {
        short s[n][n];
        fill(n, n, s);
        printf("%d %d\n", s[1][1], s[4][4]);
    }
    printf("%d\n", sum_vla(6));
    return 0;
}
