/* Comparisons at every width: signed and unsigned order of chars, ints,
   longs and pointers, equality of long long values, and the branch forms
   with constants on either side. */
int putchar(int);

/* Holds one group of outcomes until print_results writes them as a row and resets count. The
   largest group, three calls of compare_longs, stores 36 entries; a group must not exceed 64. */
static int results[64];
static int count;

static void note(int value) { results[count++] = value; }

static void print_results(void)
{
    int i;
    for (i = 0; i < count; i++)
        putchar(results[i] ? '1' : '0');
    putchar('\n');
    count = 0;
}

/* With -3, 4, 200 and 100 the row starts 110001001101. The unsigned pair matters because 200 read
   as a signed char is -56, which would reverse its order. */
static void compare_chars(signed char a, signed char b, unsigned char ua, unsigned char ub)
{
    note(a < b); note(a <= b); note(a > b); note(a >= b); note(a == b); note(a != b);
    note(ua < ub); note(ua <= ub); note(ua > ub); note(ua >= ub);
    note(5 < a); note(a > -100);
}

static void compare_ints(int a, int b, unsigned ua, unsigned ub)
{
    note(a < b); note(a <= b); note(a > b); note(a >= b); note(a == b); note(a != b);
    note(ua < ub); note(ua <= ub); note(ua > ub); note(ua >= ub);
    note(-30000 < a); note(40000u > ua);
}

static void compare_longs(long a, long b, unsigned long ua, unsigned long ub)
{
    note(a < b); note(a <= b); note(a > b); note(a >= b); note(a == b); note(a != b);
    note(ua < ub); note(ua <= ub); note(ua > ub); note(ua >= ub);
    note(a == 0); note(ua != 0);
}

static void compare_pointers(const char *p, const char *q)
{
    note(p < q); note(p <= q); note(p > q); note(p >= q); note(p == q); note(p != q);
    note(p == 0); note(q != 0);
}

static void compare_llongs(long long a, long long b)
{
    note(a == b); note(a != b); note(a < b); note(a > b);
}

int main(void)
{
    static char text[8];
    compare_chars(-3, 4, 200, 100);
    compare_chars(7, 7, 7, 7);
    print_results();
    /* -20000 - 20000 does not fit a 16-bit int, so the sign of a 16-bit difference alone would
       give the wrong order. */
    compare_ints(-20000, 20000, 50000u, 10u);
    compare_ints(1234, -1234, 1u, 65535u);
    print_results();
    compare_longs(-100000L, 100000L, 3000000000UL, 2UL);
    /* The low words, 0 and 65535, are ordered the opposite way to the whole values, so the high
       words have to decide first. */
    compare_longs(65536L, 65535L, 65535UL, 65536UL);
    compare_longs(0L, 0L, 0UL, 0UL);
    print_results();
    /* Both pointers lie in the same array, which C requires for < and > between pointers to be
       defined. */
    compare_pointers(&text[1], &text[5]);
    compare_pointers(&text[5], &text[5]);
    print_results();
    /* These values differ in the lowest bit alone, so equality has to look at all eight bytes; the
       call adds 0110 to the row. */
    compare_llongs(1LL << 40, (1LL << 40) + 1);
    compare_llongs(-5LL, -5LL);
    print_results();
    return 0;
}
