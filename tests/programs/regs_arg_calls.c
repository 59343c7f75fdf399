/* Calls whose arguments are computed: loads through pointers, longs, chars,
   nested calls and arithmetic as arguments, with every argument live while
   the others are computed. */

static int add2(int a, int b) { return a + b; }
static int sub3(int a, int b, int c) { return a - b - c; }
static long addl(long a, long b) { return a + b; }
static long mixl(long a, int b, char c) { return a * 3 + b - c; }
static int chars(char a, unsigned char b, signed char c) { return a * 100 + b * 10 + c; }
static int ptrs(int *p, int *q) { return *p - *q; }
static long four(int a, long b, int c, long d) { return a + b * 2 + c * 4 + d * 8; }

static int vals[6] = {3, -7, 11, 400, -1200, 32000};
static long lvals[3] = {100000L, -70000L, 123456789L};
static char cs[4] = {'a', 'B', 9, -5};

static int through(int *p, int *q) { return add2(*p, *q); }
static long through_l(long *p, long *q) { return addl(*p, *q) - addl(*q, *p / 2); }

static int twice(int x) { return x * 2; }

/* The parameters arrive in the registers the arguments of the inner calls
   go to, and are still needed after those calls. */
static int swapped(int a, int b) { return add2(b + 2, a - 1) + a * 100 + b * 1000; }
static int rotated(int a, int b, int c) { return sub3(c + b, a + c, b - 1) + sub3(b, c, a) * 3 + a + c * 7; }

static unsigned check;

static void mix(long v)
{
    check = check * 31u + (unsigned)v + (unsigned)(v >> 16) * 7u;
}

int main(void)
{
    int i, *p = vals, *q = vals + 5;
    long *lp = lvals;
    char *cp = cs;
    long sum = 0;

    for (i = 0; i < 5; i++) {
        mix(add2(p[i], p[i + 1]));
        mix(sub3(p[i] * 3, p[i + 1] + 1, twice(p[i])));
        mix(through(p + i, q - i));
        mix(ptrs(q - i, p + i));
        mix(add2(twice(p[i]), twice(add2(p[i + 1], i))));
        mix(chars(cp[i & 3], (unsigned char)cp[(i + 1) & 3], (signed char)(cp[(i + 2) & 3] - i)));
        mix(mixl(lp[i % 3] + i, p[i] ^ 0x55, (char)(cp[i & 3] + 1)));
        mix(swapped(p[i], i));
        mix(rotated(i, p[i + 1], p[i]));
        mix(four(p[i], lp[i % 3], p[i + 1] - i, lp[(i + 1) % 3] >> 3));
        sum = addl(sum, addl(lp[i % 3], (long)p[i] * p[i + 1]));
    }
    mix(sum);
    mix(through_l(lvals, lvals + 2));
    if (check != 0x969Fu) return (int)(check & 0x7f) | 1;
    return 0;
}
