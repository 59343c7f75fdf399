/* Array loops with the run counts 0, 1, 2, 3, 4, 5, 8, 9, 16 and 17, known at run time
   and constant: copies, reversed copies, running sums (each pass reads what the one
   before wrote), shifts up and down by one element in place, and stores of int, char
   and long elements. Guard elements around every array show a pass too many or too
   few, and a checksum of each array shows wrong values. */
#include <stdio.h>

#define GUARD 0x5A5A
#define ROOM 20

static int counts[10] = {0, 1, 2, 3, 4, 5, 8, 9, 16, 17};
static int src[ROOM + 2], dst[ROOM + 2];
static signed char bytes[ROOM + 2];
static long longs[ROOM + 2];

static void prepare(void)
{
    int i;
    for (i = 0; i < ROOM + 2; i++) {
        src[i] = i * 5 - 7;
        dst[i] = GUARD;
        bytes[i] = (signed char)(100 - i * 11);
        longs[i] = 70000L * i - 1;
    }
}

static unsigned int checksum(void)
{
    unsigned int h = 0;
    int i;
    for (i = 0; i < ROOM + 2; i++)
        h = h * 7u + (unsigned int)dst[i] + (unsigned int)src[i] * 3u
            + (unsigned int)(unsigned char)bytes[i] + (unsigned int)(longs[i] >> 3);
    return h;
}

/* the element at index 0 of each array is a guard: the loops work on 1 .. n */
static void copy(int n)
{
    int i;
    for (i = 1; i <= n; i++)
        dst[i] = src[i] + 1;
}

static void reverse(int n)
{
    int i;
    for (i = 0; i < n; i++)
        dst[n - i] = src[i + 1];
}

static void running_sum(int n)
{
    int i;
    dst[0] = 0;
    for (i = 1; i <= n; i++)
        dst[i] = dst[i - 1] + src[i];
}

static void shift_up(int n)
{
    int i;
    for (i = n; i > 1; i--)
        src[i] = src[i - 1];
}

static void shift_down(int n)
{
    int i;
    for (i = 1; i < n; i++)
        src[i] = src[i + 1];
}

static void narrow_and_wide(int n)
{
    int i;
    for (i = 1; i <= n; i++) {
        bytes[i] = (signed char)(bytes[i] * 3);
        longs[i] += longs[i - 1];
    }
}

static void pointers(int n)
{
    int *p = dst + 1, *end = dst + 1 + n;
    const int *q = src + 1;
    while (p != end)
        *p++ = *q++ * 2;
}

typedef void (*loop_fn)(int);

static const struct {
    const char *name;
    loop_fn fn;
} loops[] = {
    {"copy", copy},
    {"reverse", reverse},
    {"running sum", running_sum},
    {"shift up", shift_up},
    {"shift down", shift_down},
    {"char and long", narrow_and_wide},
    {"pointers", pointers},
};

#define CONST_COPY(N)                                                                    \
    static unsigned int const_##N(void)                                                  \
    {                                                                                    \
        int i;                                                                           \
        prepare();                                                                       \
        for (i = 1; i <= N; i++)                                                         \
            dst[i] = src[i] * 3;                                                         \
        for (i = N; i > 1; i--)                                                          \
            src[i] = src[i - 1] + dst[i];                                                \
        for (i = 0; i < N; i++)                                                          \
            bytes[i + 1] = (signed char)(bytes[i] + 1);                                  \
        return checksum();                                                               \
    }

CONST_COPY(0)
CONST_COPY(1)
CONST_COPY(2)
CONST_COPY(3)
CONST_COPY(4)
CONST_COPY(5)
CONST_COPY(8)
CONST_COPY(9)
CONST_COPY(16)
CONST_COPY(17)

int main(void)
{
    unsigned int f, k;

    for (f = 0; f < sizeof loops / sizeof loops[0]; f++) {
        printf("%s:", loops[f].name);
        for (k = 0; k < 10; k++) {
            prepare();
            loops[f].fn(counts[k]);
            printf(" %u", checksum());
        }
        printf("\n");
    }
    printf("constant: %u %u %u %u %u %u %u %u %u %u\n", const_0(), const_1(), const_2(),
           const_3(), const_4(), const_5(), const_8(), const_9(), const_16(), const_17());
    return 0;
}
