/* Loops left by break, goto and return: on the first, a middle and the last pass and
   not at all, out of constant-count loops (so unrolled copies must exit too), out of
   nested loops, from inside a switch (where break leaves only the switch), and loops
   built from a backward goto. The counters after the exits are printed. */
#include <stdio.h>

static int values[12] = {5, 8, -2, 9, 14, 3, 8, 0, 21, -7, 8, 6};
static int keys[6] = {5, 14, 6, 8, 100, -7};

static int find_break(int key, int *at)
{
    int i;
    for (i = 0; i < 12; i++)
        if (values[i] == key)
            break;
    *at = i;
    return i < 12;
}

static int find_return(int key)
{
    int i;
    for (i = 11; i >= 0; i--)
        if (values[i] == key)
            return i;
    return -1;
}

static int find_goto(int key)
{
    int i = 0;
    while (i < 12) {
        if (values[i] == key)
            goto found;
        i++;
    }
    return -100 - i;
found:
    return i;
}

/* constant count 16 with the break at every pass (and never) */
static int const_break(int stop)
{
    int i, s = 0;
    for (i = 0; i < 16; i++) {
        if (i == stop)
            break;
        s += i + 1;
    }
    return i * 1000 + s;
}

/* constant count 9, a do loop ending on a break in the middle of the body */
static int const_do_break(int stop)
{
    unsigned int u = 0;
    int s = 0;
    do {
        s += 2;
        if (u == (unsigned int)stop)
            break;
        s += 10;
    } while (++u < 9u);
    return (int)u * 1000 + s;
}

/* two exits: which one fired, and where */
static int two_exits(int limit, int key)
{
    int i, s = 0;
    for (i = 0; ; i++) {
        if (i >= limit)
            return -(i * 100 + s);
        if (values[i % 12] == key)
            break;
        s += values[i % 12];
    }
    return i * 100 + s;
}

/* goto out of two nested loops */
static int nested_goto(int target)
{
    int i, j, n = 0;
    for (i = 0; i < 6; i++)
        for (j = 0; j < 6; j++) {
            n++;
            if (i * j == target)
                goto out;
        }
    return -n;
out:
    return i * 1000 + j * 100 + n;
}

/* return from inside an inner loop of a loop over rows */
static int nested_return(int target)
{
    int row, col;
    for (row = 0; row < 3; row++)
        for (col = 0; col < 4; col++)
            if (values[row * 4 + col] == target)
                return row * 10 + col;
    return -1;
}

/* break and continue inside a switch inside a loop */
static long switch_in_loop(int n)
{
    int i, s = 0;
    for (i = 0; i < n; i++) {
        switch (values[i] % 4) {
        case 0:
            s += 1;
            break;
        case 1:
            continue;
        case 2:
            s += 100;
            break;
        default:
            goto done;
        }
        s += 1000;
    }
done:
    return i * 10000L + s;
}

/* a loop made of a backward goto, left through a forward one */
static int goto_loop(int n)
{
    int i = 0, s = 0;
again:
    if (i >= n)
        goto finished;
    s += values[i];
    i++;
    if (s > 40)
        goto finished;
    goto again;
finished:
    return i * 1000 + s;
}

/* a while (1) loop with its only exit a break on the counter */
static long forever_break(unsigned int n)
{
    long l = 0;
    unsigned int u = 65530u;
    while (1) {
        l += u;
        u++;
        if (u == n)
            break;
    }
    return l * 10 + u;
}

int main(void)
{
    int k, at, found;

    for (k = 0; k < 6; k++) {
        found = find_break(keys[k], &at);
        printf("key %d: break %d at %d, return %d, goto %d, two exits %d %d\n", keys[k], found,
               at, find_return(keys[k]), find_goto(keys[k]), two_exits(12, keys[k]),
               two_exits(5, keys[k]));
    }
    printf("const break:");
    for (k = -1; k <= 17; k++)
        printf(" %d", const_break(k));
    printf("\nconst do break:");
    for (k = -1; k <= 10; k++)
        printf(" %d", const_do_break(k));
    printf("\nnested goto: %d %d %d %d\n", nested_goto(0), nested_goto(6), nested_goto(25),
           nested_goto(7));
    printf("nested return: %d %d %d\n", nested_return(5), nested_return(21), nested_return(6));
    printf("switch in loop: %ld %ld %ld\n", switch_in_loop(0), switch_in_loop(3), switch_in_loop(12));
    printf("goto loop: %d %d %d\n", goto_loop(0), goto_loop(3), goto_loop(12));
    printf("forever break: %ld %ld\n", forever_break(65531u), forever_break(3u));
    return 0;
}
