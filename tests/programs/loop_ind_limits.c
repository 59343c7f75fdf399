/* Loop counters at the limits of the narrower types (loop_ind_limits.opts
   asks for counters to be shortened where their values fit): the loops end
   one below, at and one above 255/256, 127/128, 32767/32768 and 65535/65536,
   count up and down, with steps that do not divide the distance, and read
   the counter as an index, through conversions, in arithmetic, in calls and
   after the loop. */
#include <stdint.h>

#include "print_helpers.h"

static uint8_t table[300];
static int32_t sink;

static void take(int32_t v) { sink += v; }

static void fill(void)
{
    int16_t i;
    for (i = 0; i < 300; i++)
        table[i] = (uint8_t)(i * 13 + 1);
}

/* int counters: unsigned char, signed char, or nothing fits */
static void int_counters(void)
{
    int16_t i;
    int32_t s = 0;
    for (i = 0; i < 255; i++)
        s += table[i];
    print_labelled("to 255", s + i);
    s = 0;
    for (i = 0; i < 256; i++)
        s += table[i] + (int8_t)i;
    print_labelled("to 256", s + i);
    s = 0;
    for (i = 0; i <= 256; i++)
        s += table[i] ^ i;
    print_labelled("to 257", s + i);
    s = 0;
    for (i = -128; i < 127; i++)
        s += i * 3 + (uint8_t)i;
    print_labelled("-128 to 127", s + i);
    s = 0;
    for (i = -128; i <= 127; i++)
        s += i;
    print_labelled("-128 to 128", s + i);
    s = 0;
    for (i = 250; i > 5; i -= 7)
        take(table[i] + i);
    print_labelled("down by 7", sink + i);
    s = 0;
    for (i = 0; i != 255; i += 5)
        s += (long)i * 1000;
    print_labelled("not equal", s + i);
}

/* long counters: int, unsigned int, or nothing fits */
static void long_counters(void)
{
    int32_t l, s = 0;
    for (l = 0; l < 32767; l++)
        s += l & 3;
    print_labelled("to 32767", s + l);
    s = 0;
    for (l = 0; l < 32768; l += 2)
        s += (int16_t)l;
    print_labelled("to 32768", s + l);
    s = 0;
    for (l = 0; l < 65535; l += 3)
        s += table[l % 300];
    print_labelled("to 65535", s + l);
    s = 0;
    for (l = 0; l < 65536; l += 16)
        s ^= l;
    print_labelled("to 65536", s + l);
    s = 0;
    for (l = 40000; l > 0; l--)
        s += (uint16_t)l >> 12;
    print_labelled("down from 40000", s + l);
    s = 0;
    for (l = -32768; l < 32000; l += 1000)
        s += l;
    print_labelled("from -32768", s + l);
    s = 0;
    for (l = 0; l != 60000; l += 4)
        s += table[l & 255];
    print_labelled("not equal 60000", s + l);
    s = 0;
    l = 200;
    do {
        s += l;
        l++;
    } while (l < 5);
    print_labelled("do once", s + l);
}

static void unsigned_counters(void)
{
    uint32_t u, s = 0;
    uint16_t w;
    for (u = 65530; u < 65540; u++)
        s += u;
    print_labelled("across 65536", (int32_t)s);
    s = 0;
    for (u = 10; u > 0; u--)
        s = s * 2 + u;
    print_labelled("down to 0", (int32_t)(s + u));
    s = 0;
    for (w = 0; w < 255; w++)
        s += (uint8_t)(w + 1);
    print_labelled("wrap in char", (int32_t)(s + w));
}

int main(void)
{
    fill();
    int_counters();
    long_counters();
    unsigned_counters();
    return 0;
}
