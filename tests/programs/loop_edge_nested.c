/* Nested loops whose inner count depends on the outer counter (triangles from both
   sides, an inner step that grows with the outer counter, three levels), and loops
   whose body changes their own bound: directly, through a pointer, through a global
   that a called function changes, through an array element the loop writes, and a
   body that changes the counter. Trips, a hash and the counters after are printed. */
#include <stdio.h>

static unsigned int trips, hash;
static int limit_global;
static int limits[3];
static char text[16];
static int sizes[4] = {0, 1, 5, 9};

static void begin(void)
{
    trips = 0;
    hash = 3u;
}

static void step(int v)
{
    trips++;
    hash = hash * 17u + (unsigned int)v;
}

static void report(const char *name, int n, long after)
{
    printf("%s %d: %u %u %ld\n", name, n, trips, hash, after);
}

static void triangles(int n)
{
    int i, j = -1, k = -1;

    begin();
    for (i = 0; i < n; i++)
        for (j = 0; j < i; j++)
            step(i * 16 + j);
    report("j < i", n, i * 100L + j);
    begin();
    for (i = 0; i < n; i++)
        for (j = 0; j <= i; j++)
            step(i * 16 + j);
    report("j <= i", n, i * 100L + j);
    begin();
    for (i = 0; i < n; i++)
        for (j = i; j < n; j++)
            step(i * 16 + j);
    report("i <= j < n", n, i * 100L + j);
    begin();
    for (i = n; i > 0; i--)
        for (j = n - i; j > 0; j--)
            step(i * 16 + j);
    report("j = n - i down", n, i * 100L + j);
    begin();
    for (i = 0; i < n; i++)
        for (j = 0; j < 20; j += i + 1)
            step(i * 32 + j);
    report("step i + 1", n, i * 100L + j);
    begin();
    for (i = 0; i < n; i++)
        for (j = 0; j < i; j++)
            for (k = j; k < i; k++)
                step(i * 100 + j * 10 + k);
    report("three levels", n, i * 100L + j * 10 + k);
}

static void shrink_bound(int n)
{
    int i;
    begin();
    for (i = 0; i < n; i++) {
        step(i);
        if (i == 3)
            n -= 2;
    }
    report("bound shrinks", n, i);
}

static void grow_bound(int n)
{
    int i = 0;
    begin();
    while (i < n) {
        step(i);
        if (i % 3 == 0 && n < 20)
            n++;
        i++;
    }
    report("bound grows", n, i);
}

static void bound_through_pointer(int n)
{
    int i, *bound = &n;
    begin();
    for (i = 0; i < n; i++) {
        step(i);
        if (i == 1)
            *bound = 7;
    }
    report("bound through pointer", n, i);
}

static void lower_limit(void)
{
    if (limit_global > 2)
        limit_global--;
}

static void bound_in_global(int n)
{
    int i;
    begin();
    limit_global = n;
    for (i = 0; i < limit_global; i++) {
        step(i);
        lower_limit();
    }
    report("bound in global", n, i);
}

static void bound_in_array(int n)
{
    int i;
    begin();
    limits[0] = n;
    limits[1] = 0;
    for (i = 0; i < limits[0]; i++) {
        step(i);
        limits[i & 1] += (i & 1) ? 1 : -1;
    }
    report("bound in array", n, i * 100L + limits[0] * 10 + limits[1]);
}

/* the loop writes the terminator of the string it walks */
static void terminator_moves(int n)
{
    int i;
    begin();
    for (i = 0; i < 15; i++)
        text[i] = (char)('a' + i);
    text[15] = 0;
    for (i = 0; text[i] != 0; i++) {
        step(text[i]);
        if (i == n)
            text[i + 2] = 0;
    }
    report("terminator moves", n, i);
}

/* the body skips the counter ahead */
static void counter_skips(int n)
{
    int i;
    begin();
    for (i = 0; i < n; i++) {
        step(i);
        if (i % 4 == 0)
            i++;
    }
    report("counter skips", n, i);
}

/* the inner loop lowers the outer bound */
static void inner_lowers_outer(int n)
{
    int i, j = -1;
    begin();
    for (i = 0; i < n; i++)
        for (j = 0; j < 3; j++) {
            step(i * 4 + j);
            if (j == i)
                n--;
        }
    report("inner lowers outer", n, i * 10L + j);
}

int main(void)
{
    int k, n;

    for (k = 0; k < 4; k++) {
        n = sizes[k];
        triangles(n);
        shrink_bound(n);
        grow_bound(n);
        bound_through_pointer(n);
        bound_in_global(n);
        bound_in_array(n);
        terminator_moves(n);
        counter_skips(n);
        inner_lowers_outer(n);
    }
    return 0;
}
