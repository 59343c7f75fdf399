/* Loops run 0, 1, 2, 3, 4, 5, 8, 9, 16 and 17 times (unrolling factors and their
   remainders), in for, while and do forms with <, <=, !=, > and >= tests, on signed
   and unsigned int, char and long counters, with counts known at run time and
   constant counts. Every loop folds its counter into an order-sensitive hash, so a
   lost, repeated or reordered iteration shows; the counter after the loop is
   printed too. */
#include <stdio.h>

/* Runs a table of small loop functions over these run-time counts, then a macro-made set with the
   same counts as constants. Each table function resets trips and hash, steps through its loop and
   leaves its final counter in last; main prints the three after the call. As these results are
   globals, they must be printed before the next function overwrites them. */
static int counts[10] = {0, 1, 2, 3, 4, 5, 8, 9, 16, 17};
static unsigned int trips, hash;
/* A long, so that one variable can take the final value of the int, char and long counters. */
static long last;

/* Multiplying before adding makes order matter: from 7, the values 0 then 1 give 217 and 6728,
   while 1 then 0 give 218 and 6758. */
#define STEP(v) (trips++, hash = hash * 31u + (unsigned int)(v))
/* Must run before the first STEP of a measurement, or the trips and hash of the previous loop
   carry over. */
#define BEGIN (trips = 0, hash = 7u)

static void for_lt(int n)
{
    int i;
    BEGIN;
    for (i = 0; i < n; i++)
        STEP(i);
    last = i;
}

/* Starting at 1 keeps the pass count at n; the counter ends at n + 1, so at 1 when n is 0. */
static void for_le(int n)
{
    int i;
    BEGIN;
    for (i = 1; i <= n; i++)
        STEP(i);
    last = i;
}

/* Stops only on equality, so n must not be negative; for 0 the first test already fails. */
static void for_ne(int n)
{
    int i;
    BEGIN;
    for (i = 0; i != n; i++)
        STEP(i);
    last = i;
}

static void for_gt(int n)
{
    int i;
    BEGIN;
    for (i = n; i > 0; i--)
        STEP(i);
    last = i;
}

/* For n = 0 the counter starts at -1 and the body is skipped; for the other counts it also ends at
   -1. */
static void for_ge(int n)
{
    int i;
    BEGIN;
    for (i = n - 1; i >= 0; i--)
        STEP(i);
    last = i;
}

/* The counter changes sign on the way: n = 5 steps through -3, -2, -1, 0, 1 and ends at 2. */
static void for_lt_from_minus(int n)
{
    int i;
    BEGIN;
    for (i = -3; i < n - 3; i++)
        STEP(i);
    last = i;
}

/* An odd n overshoots: 5 gives the passes 0, 2, 4 and ends at 6, while 4 gives 0, 2 and ends at 4. */
static void for_step2(int n)
{
    int i;
    BEGIN;
    for (i = 0; i < n; i += 2)
        STEP(i);
    last = i;
}

/* The end value depends on the remainder: 9 passes through 9, 6, 3 and ends at 0, 5 through 5, 2
   and ends at -1. */
static void for_down3(int n)
{
    int i;
    BEGIN;
    for (i = n; i > 0; i -= 3)
        STEP(i);
    last = i;
}

static void while_lt(int n)
{
    int i = 0;
    BEGIN;
    while (i < n) {
        STEP(i);
        i++;
    }
    last = i;
}

static void while_post_dec(int n)
{
    int i = n;
    BEGIN;
    /* The decrement happens even when the test fails, so the body sees n - 1 down to 0 and the
       counter ends at -1, also for n = 0. */
    while (i-- > 0)
        STEP(i);
    last = i;
}

/* The body comes before the test, so n = 0 still makes one pass and ends at 1, just as n = 1 does. */
static void do_lt(int n)
{
    int i = 0;
    BEGIN;
    do {
        STEP(i);
        i++;
    } while (i < n);
    last = i;
}

/* For n = 0 the single pass steps 0 and the decrement then leaves -1; n = 1 also makes one pass
   but ends at 0. */
static void do_pre_dec(int n)
{
    int i = n;
    BEGIN;
    do
        STEP(i);
    while (--i > 0);
    last = i;
}

static void unsigned_lt(int n)
{
    unsigned int u;
    BEGIN;
    for (u = 0; u < (unsigned int)n; u++)
        STEP(u);
    last = u;
}

static void unsigned_post_dec(int n)
{
    unsigned int u = (unsigned int)n;
    BEGIN;
    /* The failing test still decrements 0, which wraps u to the largest unsigned int. */
    while (u-- > 0)
        STEP(u);
    last = u;
}

static void unsigned_ge(int n)
{
    unsigned int u;
    BEGIN;
    /* Makes n passes from 40000 + n down to 40001. Where int has 16 bits these values are above
       its signed range, so a signed comparison would go wrong. */
    for (u = (unsigned int)n + 40000u; u >= 40001u; u--)
        STEP(u);
    last = u;
}

static void unsigned_le(int n)
{
    unsigned int u;
    /* Starts just above the 16-bit signed maximum. For n = 0 the bound is 32767, below the start,
       so no pass is made; otherwise u ends at 32768 + n. */
    BEGIN;
    for (u = 32768u; u <= 32767u + (unsigned int)n; u++)
        STEP(u);
    last = u;
}

static void uchar_ne(int n)
{
    unsigned char c;
    BEGIN;
    for (c = 0; c != (unsigned char)n; c++)
        STEP(c);
    last = c;
}

/* The counter runs from n - 5 down to -4, which is n passes: n = 3 gives -2, -3, -4. From n = 6 on
   it starts above zero and crosses it. */
static void schar_gt(int n)
{
    signed char c;
    BEGIN;
    for (c = (signed char)(n - 5); c > -5; c--)
        STEP(c);
    last = c;
}

static void long_lt(int n)
{
    long l;
    BEGIN;
    /* Counts of 8 and more carry the counter past 65535, so both 16-bit halves of it change; STEP
       folds in only what fits an unsigned int. */
    for (l = 65530L; l < 65530L + n; l++)
        STEP(l);
    last = l;
}

static void ulong_ge(int n)
{
    unsigned long l;
    BEGIN;
    /* Makes n passes down to 65536, and the last decrement borrows from the upper half to give
       65535. For n = 0 it starts there and makes none. */
    for (l = 0xFFFFUL + (unsigned long)n; l >= 0x10000UL; l--)
        STEP(l);
    /* The mask keeps the value within the range of a 32-bit signed long; the expected 65535 passes
       unchanged. */
    last = (long)(l & 0x7FFFFFFFUL);
}

typedef void (*loop_fn)(int);

/* Table order is output order, and main takes the length from the table, so a new loop needs just
   its function and an entry here. */
static const struct {
    const char *name;
    loop_fn fn;
} loops[] = {
    {"for <", for_lt},
    {"for <=", for_le},
    {"for !=", for_ne},
    {"for >", for_gt},
    {"for >=", for_ge},
    {"for < from -3", for_lt_from_minus},
    {"for += 2", for_step2},
    {"for -= 3", for_down3},
    {"while <", while_lt},
    {"while -- >", while_post_dec},
    {"do <", do_lt},
    {"do -- >", do_pre_dec},
    {"unsigned <", unsigned_lt},
    {"unsigned -- >", unsigned_post_dec},
    {"unsigned >= 40001", unsigned_ge},
    {"unsigned <= 32767+n", unsigned_le},
    {"uchar !=", uchar_ne},
    {"schar >", schar_gt},
    {"long < 65530+n", long_lt},
    {"ulong >= 65536", ulong_ge},
};

/* constant counts, a function per count and form */
#define CONST_LOOPS(N)                                                                   \
    static void const_for_##N(void)                                                      \
    {                                                                                    \
        int i;                                                                           \
        for (i = 0; i < N; i++)                                                          \
            STEP(i);                                                                     \
        last = i;                                                                        \
    }                                                                                    \
    static void const_down_##N(void)                                                     \
    {                                                                                    \
        int i;                                                                           \
        for (i = N; i >= 1; i--)                                                         \
            STEP(i);                                                                     \
        last += i * 100;                                                                 \
    }                                                                                    \
    static void const_uchar_##N(void)                                                    \
    {                                                                                    \
        unsigned char c = 250;                                                           \
        while (c != (unsigned char)(250 + N)) {                                          \
            STEP(c);                                                                     \
            c++;                                                                         \
        }                                                                                \
        last += c * 10000L;                                                              \
    }                                                                                    \
    static void const_do_##N(void)                                                       \
    {                                                                                    \
        unsigned int u = 0;                                                              \
        do {                                                                             \
            STEP(u * 3u);                                                                \
            u++;                                                                         \
        } while ((int)u < N);                                                            \
        last += (long)u * 10000000L;                                                     \
    }                                                                                    \
    static void const_all_##N(void)                                                      \
    {                                                                                    \
        BEGIN;                                                                           \
        last = 0;                                                                        \
        const_for_##N();                                                                 \
        const_down_##N();                                                                \
        const_uchar_##N();                                                               \
        const_do_##N();                                                                  \
        printf("const %2d: trips %u hash %u last %ld\n", N, trips, hash, last);          \
    }

/* Each const_all resets once, so its four loops share one trip count and hash. const_for must go
   first because it assigns last, while the others add their scaled counters. N = 3 gives 12 trips
   and 3 + 0 + 2530000 + 30000000 = 32530003. With N = 0 only the do loop runs, once. From N = 6 on
   the unsigned char counter wraps past 255: N = 9 ends it at 3. */
CONST_LOOPS(0)
CONST_LOOPS(1)
CONST_LOOPS(2)
CONST_LOOPS(3)
CONST_LOOPS(4)
CONST_LOOPS(5)
CONST_LOOPS(8)
CONST_LOOPS(9)
CONST_LOOPS(16)
CONST_LOOPS(17)

int main(void)
{
    unsigned int f, k;

    for (f = 0; f < sizeof loops / sizeof loops[0]; f++) {
        printf("%s:", loops[f].name);
        /* The 10 is the length of counts and must change with it. */
        for (k = 0; k < 10; k++) {
            loops[f].fn(counts[k]);
            printf(" %u/%u/%ld", trips, hash, last);
        }
        printf("\n");
    }
    /* These calls name the macro's instances one by one, so another constant count needs both a
       CONST_LOOPS line and a call here. */
    const_all_0();
    const_all_1();
    const_all_2();
    const_all_3();
    const_all_4();
    const_all_5();
    const_all_8();
    const_all_9();
    const_all_16();
    const_all_17();
    return 0;
}
