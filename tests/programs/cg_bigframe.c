/* Frames beyond the reach of 8-bit stack offsets: locals, parameters and
   pointers far up the stack, block copies of local structures, and calls
   with many arguments from such frames. */
int putchar(int);

struct record { int key; long total; char name[12]; };

static void print_num(long v)
{
    if (v < 0) {
        putchar('-');
        v = -v;
    }
    if (v >= 10)
        print_num(v / 10);
    putchar((int)('0' + v % 10));
}

static long many(int a, long b, char c, int d, long e, int f, struct record r)
{
    return a + b + c + d + e + f + r.key + r.total + r.name[0];
}

static long deep(int seed, int *out)
{
    char pad[300];
    volatile int near_local = seed;
    struct record copy, original = {5, 100000L, "record"};
    long sum = 0;
    int i;
    int *p = &pad[0] == 0 ? 0 : out;
    for (i = 0; i < 300; i++)
        pad[i] = (char)(i + seed);
    for (i = 0; i < 300; i += 7)
        sum += pad[i];
    copy = original;
    copy.key += near_local;
    sum += many(1, 2L, 3, 4, 5L, 6, copy);
    *p = copy.key;
    return sum;
}

int main(void)
{
    int out = 0;
    print_num(deep(3, &out));
    putchar(' ');
    print_num(out);
    putchar('\n');
    return 0;
}
