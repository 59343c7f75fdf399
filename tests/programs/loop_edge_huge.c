/* Loops over arrays larger than a 64 KiB bank (huge model, loop_edge_huge.opts), whose
   accesses cross the bank boundary: 32-bit indexes up and down, pointers walking up and
   down, a 16-bit counter on a pointer just below the boundary, strides of 3, constant
   counts, 2-, 3- and 4-byte elements, and an overlapping copy backwards across it.
   The arrays lie one after another from $010000 in the order of their definitions;
   the odd number of words makes a 3-byte and a 4-byte element straddle a boundary. */
#include <stdint.h>
#include <stdio.h>

#define SIZE 70000UL
#define WORDS 34001UL
#define TRIS 23000UL
#define LONGS 17000UL

struct tri {
    uint8_t a, b, c;
};

static uint8_t big[SIZE];
static uint16_t words[WORDS];
static struct tri tris[TRIS];
static uint32_t longs[LONGS];
static volatile uint16_t sixteen = 16;

static uint8_t pattern(uint32_t i)
{
    return (uint8_t)(i * 7u + (i >> 9));
}

static uint16_t mix(uint16_t h, uint32_t v)
{
    return (uint16_t)((uint16_t)(h * 31u) + (uint16_t)v + (uint16_t)(v >> 16));
}

static void bytes(void)
{
    uint32_t i, sum = 0, bad = 0;
    uint16_t h = 1, k;
    uint8_t *p, *q;

    for (i = 0; i < SIZE; i++)
        big[i] = pattern(i);
    for (p = big; p < big + SIZE; p++)
        sum += *p;
    for (p = big, i = 0; p != big + SIZE; p++, i++)
        if (*p != pattern(i))
            bad++;
    printf("bytes: sum %lu bad %lu\n", (unsigned long)sum, (unsigned long)bad);
    for (i = 65600UL; i-- > 65470UL;)
        h = mix(h, big[i] + i);
    printf("down index: %u %lu\n", h, (unsigned long)i);
    h = 1;
    for (p = big + 65560UL; p > big + 65500UL;) {
        --p;
        h = mix(h, *p);
    }
    printf("down pointer: %u %lu\n", h, (unsigned long)(p - big));
    h = 1;
    q = big + 65530UL;
    for (k = 0; k < 12; k++)
        h = mix(h, q[k] + k);
    printf("16-bit counter: %u %u\n", h, k);
    h = 1;
    for (i = 65000UL; i < 66000UL; i += 3)
        h = mix(h, big[i]);
    printf("stride 3: %u %lu\n", h, (unsigned long)i);
    h = 1;
    for (k = 0; k < 16; k++)
        big[65528UL + k] = (uint8_t)(k * 17u);
    for (k = 0; k < sixteen; k++)
        h = mix(h, big[65528UL + k]);
    p = big + 65535UL;
    for (k = 0; k < 4; k++)
        h = mix(h, *p++);
    printf("constant count 16: %u %lu\n", h, (unsigned long)(p - big));
}

static void elements(void)
{
    uint32_t i, sum = 0, bad = 0;
    uint16_t *w;
    struct tri *t;
    uint32_t *l;

    for (i = 0; i < WORDS; i++)
        words[i] = (uint16_t)(i * 3u);
    for (w = words + WORDS; w != words;)
        sum += *--w;
    printf("words: %lu\n", (unsigned long)sum);
    for (t = tris, i = 0; t < tris + TRIS; t++, i++) {
        t->a = (uint8_t)i;
        t->b = (uint8_t)(i >> 8);
        t->c = (uint8_t)(i ^ 0x5Au);
    }
    sum = 0;
    for (i = 0; i < TRIS; i++) {
        sum += tris[i].a + tris[i].b * 256u;
        if (tris[i].c != (uint8_t)(i ^ 0x5Au) || tris[i].a + tris[i].b * 256UL != i)
            bad++;
    }
    printf("3-byte elements: %lu bad %lu\n", (unsigned long)sum, (unsigned long)bad);
    for (l = longs, i = 0; i < LONGS; i++)
        *l++ = i * 100003UL;
    sum = 0;
    bad = 0;
    for (i = LONGS; i > 0; i--) {
        sum ^= longs[i - 1];
        if (longs[i - 1] != (i - 1) * 100003UL)
            bad++;
    }
    printf("longs: %lu bad %lu\n", (unsigned long)sum, (unsigned long)bad);
}

/* move [60000, 68000) up to [61000, 69000): overlapping, so backwards */
static void overlapping_copy(void)
{
    uint32_t i, bad = 0;
    uint8_t *d, *s;

    for (i = 0; i < SIZE; i++)
        big[i] = pattern(i);
    d = big + 69000UL;
    s = big + 68000UL;
    while (s != big + 60000UL)
        *--d = *--s;
    for (i = 61000UL; i < 69000UL; i++)
        if (big[i] != pattern(i - 1000))
            bad++;
    for (i = 60000UL; i < 61000UL; i++)
        if (big[i] != pattern(i))
            bad++;
    printf("overlapping copy: bad %lu\n", (unsigned long)bad);
}

int main(void)
{
    bytes();
    elements();
    overlapping_copy();
    return 0;
}
