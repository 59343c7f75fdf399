/* Induction variables with negative steps and steps not known at compile time: a step
   read at run time (also 0 and negative), a step that changes inside the loop,
   variables derived from the counter (scaled indexes, pointers walking down), two
   counters moving in opposite directions, unsigned and long counters stepping down
   across 0 and 32768. Each loop reports its trips, a hash of the values it saw and
   the counters after it. */
#include <stdio.h>

static int steps[] = {1, 2, 3, 7, -1, -4};
static int zero_step;
static int data[40];
static unsigned int trips, hash;

static void begin(void)
{
    trips = 0;
    hash = 5u;
}

static void step(int v)
{
    trips++;
    hash = hash * 33u + (unsigned int)v;
}

static void report(const char *name, long after)
{
    printf("%s: %u %u %ld\n", name, trips, hash, after);
}

/* runtime positive and negative steps in both directions */
static void runtime_steps(void)
{
    int k, i, s;
    char name[24];

    for (k = 0; k < 6; k++) {
        s = steps[k];
        begin();
        if (s > 0)
            for (i = -10; i < 20; i += s)
                step(i);
        else
            for (i = 20; i >= -10; i += s)
                step(i);
        sprintf(name, "step %d", s);
        report(name, i);
        begin();
        if (s > 0)
            for (i = 30; i > -2; i -= s)
                step(i);
        else
            for (i = -30; i <= 2; i -= s)
                step(i);
        sprintf(name, "minus step %d", s);
        report(name, i);
    }
}

/* a step of 0 read at run time: the second test ends the loop */
static void zero_steps(void)
{
    int i;
    begin();
    for (i = 3; i < 10 && trips < 6; i += zero_step)
        step(i);
    report("step 0", i);
}

/* the step grows each pass, so the counter is not linear */
static void growing_step(void)
{
    int i, k = 1;
    begin();
    for (i = 0; i < 200; i += k) {
        step(i);
        k += 2;
    }
    report("growing step", i * 1000L + k);
}

/* the step changes on some passes only */
static void conditional_step(void)
{
    int i, s = 1;
    begin();
    for (i = 0; i < 60; i += s) {
        step(i);
        if (i % 5 == 4)
            s++;
    }
    report("conditional step", i * 100L + s);
}

/* a step taken from an array each pass */
static void table_step(void)
{
    int i, k = 0;
    begin();
    for (i = 100; i > -100; i -= steps[k % 4] * 5) {
        step(i);
        k++;
    }
    report("table step", i * 100L + k);
}

/* derived counters: a scaled index into an array filled walking down */
static void derived_index(int stride)
{
    int i, j;
    begin();
    for (i = 0; i < 40; i++)
        data[i] = i * 3;
    for (i = 9, j = 0; i >= 0; i--, j += stride)
        if (i * stride < 40)
            step(data[i * stride] + j);
    report("derived index", i * 100L + j);
}

/* a pointer stepping down by 2 from the end, with the counter running up */
static void pointer_down(void)
{
    int *p, i;
    begin();
    for (p = data + 40, i = 0; p > data; i++) {
        p -= 2;
        step(*p + i);
    }
    report("pointer down", (long)(p - data) * 100 + i);
}

/* two counters moving in opposite directions, ended by the one going down */
static void opposite(int n)
{
    int up, down;
    begin();
    for (up = 0, down = n; down > up; up += 3, down -= 2)
        step(up * 100 + down);
    report("opposite", up * 1000L + down);
}

/* unsigned counters stepping down: through 32768 and down to 0 */
static void unsigned_down(int s)
{
    unsigned int u;
    begin();
    for (u = 32790u; u >= 32750u; u -= (unsigned int)s)
        step((int)(u - 32700u));
    report("unsigned through 32768", (long)u);
    begin();
    for (u = 20u; u >= (unsigned int)s; u -= (unsigned int)s)
        step((int)u);
    report("unsigned to 0", (long)u);
}

/* a long counter stepping down by 70000 across 0 */
static void long_down(long s)
{
    long l;
    begin();
    for (l = 350000L; l > -350000L; l -= s)
        step((int)(l / 1000));
    report("long down", l);
}

/* a counter stepping down by a multiple read at run time: the counter times the step */
static void scaled_down(int s)
{
    int i;
    long sum = 0;
    begin();
    for (i = 20; i != 0; i--) {
        step(i * s);
        sum += (long)i * s;
    }
    report("scaled down", sum);
}

int main(void)
{
    runtime_steps();
    zero_steps();
    growing_step();
    conditional_step();
    table_step();
    derived_index(4);
    derived_index(steps[2]);
    pointer_down();
    opposite(50);
    opposite(steps[0]);
    unsigned_down(steps[3]);
    unsigned_down(steps[1]);
    long_down(70000L);
    long_down(steps[3] * 10000L);
    scaled_down(steps[5]);
    scaled_down(-3000);
    return 0;
}
