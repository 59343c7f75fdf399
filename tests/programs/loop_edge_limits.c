/* Counters at the limits of their types: signed char up to 127 and down to -128,
   unsigned char up to 255 and wrapping through 0 (once all the way round), int up to
   32767 and down to -32768, unsigned int wrapping and counting down through 0 with a
   <= test, unsigned int across 32768, long and unsigned long counters across 16-bit
   boundaries and near their own limits. Trips, a hash of the counter values and the
   counter after the loop are printed. */
#include <stdio.h>

static unsigned int trips, hash;
static volatile int one = 1;

static void begin(void)
{
    trips = 0;
    hash = 11u;
}

static void step(unsigned int v)
{
    trips++;
    hash = (hash ^ v) * 5u + 1u;
}

static void report(const char *name, long after)
{
    printf("%-26s %5u %5u %ld\n", name, trips, hash, after);
}

static void char_limits(void)
{
    signed char c;
    unsigned char u;

    begin();
    for (c = 120; c < 127; c++)
        step((unsigned int)c);
    report("schar < 127", c);
    begin();
    for (c = 100; c <= 125; c += 2)
        step((unsigned int)c);
    report("schar <= 125 by 2", c);
    begin();
    for (c = -120; c > -128; c--)
        step((unsigned int)c);
    report("schar > -128", c);
    begin();
    for (c = 127; c > -128; c -= 51)
        step((unsigned int)c);
    report("schar 127 down by 51", c);
    begin();
    for (u = 240; u < 255; u++)
        step(u);
    report("uchar < 255", u);
    begin();
    for (u = 250; u != 4; u++)
        step(u);
    report("uchar wraps to 4", u);
    begin();
    u = 0;
    do
        step(u);
    while (++u != 0);
    report("uchar all 256", u);
    begin();
    for (u = 5; u <= 5; u--)
        step(u);
    report("uchar down through 0", u);
    begin();
    for (u = 0; u < 250; u += 50)
        step(u);
    report("uchar by 50", u);
}

static void int_limits(int n)
{
    int i;
    long sum = 0;

    begin();
    for (i = 32760; i < 32767; i++)
        step((unsigned int)i);
    report("int < 32767", i);
    begin();
    for (i = 32700; i <= 32764; i += 3)
        step((unsigned int)i);
    report("int <= 32764 by 3", i);
    begin();
    for (i = -32760; i > -32767 - one; i--)
        step((unsigned int)i);
    report("int > -32768", i);
    begin();
    for (i = 32767; i >= 0; i -= 4096)
        step((unsigned int)i);
    report("int 32767 down by 4096", i);
    begin();
    for (i = 0; i < n; i++)
        sum += i;
    report("int < 32767 sum", sum + i);
}

static void unsigned_limits(void)
{
    unsigned int u;

    begin();
    for (u = 65530u; u != 6u; u++)
        step(u);
    report("unsigned wraps to 6", (long)u);
    begin();
    for (u = 10u; u <= 10u; u--)
        step(u);
    report("unsigned down through 0", (long)u);
    begin();
    for (u = 32760u; u < 32780u; u++)
        step(u);
    report("unsigned across 32768", (long)u);
    begin();
    for (u = 65535u; u >= 65500u; u -= 7u)
        step(u);
    report("unsigned 65535 down by 7", (long)u);
    begin();
    for (u = 0u; u <= 61439u; u += 4096u)
        step(u);
    report("unsigned <= 61439 by 4096", (long)u);
    begin();
    u = 65533u;
    do
        step(u);
    while (u++ != 1u);
    report("unsigned post inc wrap", (long)u);
}

static void long_limits(void)
{
    long l, sum;
    unsigned long ul;

    begin();
    for (l = 32760L; l < 32780L; l++)
        step((unsigned int)l);
    report("long across 32768", l);
    begin();
    for (l = 65530L; l < 65545L; l++)
        step((unsigned int)(l >> 4));
    report("long across 65536", l);
    begin();
    for (l = 70000L; l > 0L; l -= 7000L)
        step((unsigned int)(l / 100));
    report("long 70000 down by 7000", l);
    begin();
    for (l = -3L; l < 3L; l++)
        step((unsigned int)l);
    report("long across 0", l);
    begin();
    for (l = 0x7FFFFFF0L; l < 0x7FFFFFFFL; l++)
        step((unsigned int)l);
    report("long < 0x7fffffff", l);
    begin();
    for (ul = 0xFFFFFFF8UL; ul != 8UL; ul++)
        step((unsigned int)ul);
    report("ulong wraps to 8", (long)ul);
    begin();
    for (ul = 3UL; ul <= 3UL; ul--)
        step((unsigned int)ul);
    report("ulong down through 0", (long)(ul >> 1));
    sum = 0;
    for (l = 0; l < 100000L; l++)
        sum += l & 7;
    begin();
    report("long to 100000", sum + l);
}

int main(void)
{
    char_limits();
    int_limits(32767);
    unsigned_limits();
    long_limits();
    return 0;
}
