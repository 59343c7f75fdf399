/* A volatile object is read even when its value is thrown away. Each discarded read
   is timed with the simulator's instruction counter: a statement that reads must take
   more instructions than an empty one measured the same way. Covers every width,
   array elements, members, bit-fields and dereferences, and the ways of throwing a
   value away: expression statements, casts to void, the operands of comma, ?:, && and
   ||, operators whose result is unused, and empty if and loop bodies. */
#include <stdio.h>

/* The simulator's instruction counter (its low 32 bits, in A and X), as inline
   assembly: no call or return, so it works with every call model. */
static long instructions(void) = "\twdm\t$08";

struct S {
    int a;
    volatile char c;
    unsigned bf : 3;
    long l;
};

volatile int vi = 1;
volatile char vc = 5;
volatile long vl = 7;
volatile long long vll = 9;
volatile float vf = 1.5f;
volatile double vd = 2.5;
int *volatile vp;
volatile char big[300];
volatile int *p = &vi;
volatile struct S s;
struct S plain;
volatile unsigned char *volatile pp;
int other, failures, zero;

static long empty_cost;

#define MEASURE(cost, statement)          \
    do {                                  \
        long start_ = instructions();     \
        statement;                        \
        cost = instructions() - start_;   \
    } while (0)

static void check(const char *what, long cost)
{
    if (cost <= empty_cost) {
        printf("%s: no read (%ld instructions, empty %ld)\n", what, cost, empty_cost);
        failures++;
    }
}

#define READS(statement)          \
    do {                          \
        long cost_;               \
        MEASURE(cost_, statement); \
        check(#statement, cost_); \
    } while (0)

int main(void)
{
    long with_read, without;
    pp = (volatile unsigned char *)&big[7];
    MEASURE(empty_cost, (void)0);
    READS(vi);
    READS(vc);
    READS(vl);
    READS(vll);
    READS(vf);
    READS(vd);
    READS(vp);
    READS((void)vi);
    READS((void)vll);
    READS((void)vd);
    READS(big[0]);
    READS((void)big[1]);
    READS(big[299]);
    READS(*p);
    READS((void)*p);
    READS(p[0]);
    READS(s.a);
    READS(s.c);
    READS(s.bf);
    READS(s.l);
    READS(plain.c);
    READS(*pp);
    READS((zero, vi));
    READS((vc, zero));
    READS(zero ? vi : vl);
    READS(zero ? (void)vc : (void)*p);
    READS(zero || vi);
    READS(vl && zero);
    READS((void)(vi == 0));
    READS(vi == 0);
    READS((int)vc);
    READS(vi + 1);
    READS(*p * 2);
    READS(-vl);
    READS(!vc);
    READS(~s.a);
    READS(vf + 1.0f);
    READS(vi = vi);
    READS(vl = vl);
    READS(*p = *p);
    READS(if (big[0] == 0););
    READS(if (big[1]););
    READS(if (*p > 3); else;);
    READS(while (vc == 1););
    READS(do; while (vc == 3););
    {
        int i;
        MEASURE(with_read, for (i = 0; i < 1; i++) vl;);
        MEASURE(without, for (i = 0; i < 1; i++););
        if (with_read <= without) {
            printf("for body: no read (%ld instructions, empty %ld)\n", with_read, without);
            failures++;
        }
    }
    other = 0;
    other++, vi, other++;
    printf("other %d vi %d vc %d vl %ld failures %d\n", other, vi, vc, vl, failures);
    return failures;
}
