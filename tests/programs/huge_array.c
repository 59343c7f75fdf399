/* An array larger than a 64 KiB bank, which needs the huge model (huge_array.opts):
   filled through a walking pointer and through 32-bit indexes, summed, searched, and
   moved by an overlapping copy whose source and destination cross the bank boundary. */
#include <stdint.h>
#include <stddef.h>

#include "print_helpers.h"

#define SIZE 70000UL

static uint8_t big[SIZE];
static uint16_t words[34000];

static uint8_t pattern(uint32_t i)
{
    return (uint8_t)((i * 7) ^ (i >> 8));
}

/* the contents before the move: the pattern with two marked bytes at the bank boundary */
static uint8_t original(uint32_t i)
{
    return i == 65535UL ? 0xEE : i == 65536UL ? 0xEF : pattern(i);
}

int main(void)
{
    uint8_t *p, *end = big + SIZE;
    uint32_t i, sum = 0, mismatches = 0, found = 0;
    uint16_t *w;

    for (p = big, i = 0; p != end; p++, i++)
        *p = pattern(i);
    for (i = 0; i < SIZE; i++) {
        sum += big[i];
        if (big[i] != pattern(i))
            mismatches++;
    }
    print_str("sum ");
    print_uint(sum);
    putchar('\n');
    print_labelled("mismatches", (int32_t)mismatches);
    print_labelled("size", (int32_t)sizeof big);
    print_labelled("distance", (int32_t)(end - big));

    big[65535] = 0xEE;
    big[65536] = 0xEF;
    for (i = 65000; i < SIZE; i++)
        if (big[i] == 0xEF) {
            found = i;
            break;
        }
    print_labelled("first 0xef after 65000", (int32_t)found);

    /* move [60000, 68000) up to [62000, 70000): overlapping, so copy backwards */
    for (i = 8000; i-- > 0;)
        big[62000UL + i] = big[60000UL + i];
    mismatches = 0;
    for (i = 0; i < 8000; i++)
        if (big[62000UL + i] != original(60000UL + i))
            mismatches++;
    for (i = 0; i < 2000; i++)
        if (big[60000UL + i] != original(60000UL + i))
            mismatches++;
    print_labelled("move mismatches", (int32_t)mismatches);

    for (w = words, i = 0; w < words + 34000; w++, i++)
        *w = (uint16_t)(i * 3);
    sum = 0;
    for (i = 0; i < 34000; i++)
        sum += words[i];
    print_str("word sum ");
    print_uint(sum);
    putchar('\n');
    print_labelled("word bytes", (int32_t)((uint8_t *)(words + 34000) - (uint8_t *)words));
    return 0;
}
