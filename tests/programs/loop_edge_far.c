/* Loops over far arrays in the default model: two arrays of 40000 bytes do not both
   fit in bank 0, so they lie in banks of their own above it; loops copy between
   them (so source and destination are in different banks), walk them with unsigned
   indexes beyond 32767 up and down, with pointers, and with constant counts at their
   ends. */
#include <stdio.h>

#define SIZE 40000u

static unsigned char first[SIZE], second[SIZE];
static unsigned int counts[3] = {0, 1, 39999u};

/* the masks in the output give a host with a wider int the same figures */
static unsigned int mix(unsigned int h, unsigned int v)
{
    return h * 31u + v;
}

int main(void)
{
    unsigned int i, h, k, n, bad;
    unsigned long sum;
    unsigned char *p, *q;

    for (i = 0; i < SIZE; i++)
        first[i] = (unsigned char)(i + (i >> 8));
    for (i = SIZE; i-- > 0;)
        second[i] = first[i];
    bad = 0;
    for (p = first, q = second; p != first + SIZE; p++, q++)
        if (*p != *q)
            bad++;
    sum = 0;
    for (i = 32760u; i < 32780u; i++)
        sum += second[i] * (unsigned long)i;
    printf("copy: bad %u sum %lu\n", bad, sum);

    h = 1;
    for (p = second + SIZE; p > second + SIZE - 40;)
        h = mix(h, *--p);
    for (i = 0; i < 16; i++)
        h = mix(h, first[SIZE - 16 + i]);
    for (i = 0; i < 9; i++)
        h = mix(h, second[i]);
    printf("ends: %u\n", h & 0xFFFFu);

    for (k = 0; k < 3; k++) {
        n = counts[k];
        h = 1;
        for (i = 0; i < n; i += 97)
            h = mix(h, first[i] ^ second[SIZE - 1 - i]);
        printf("count %u: %u %u\n", n, h & 0xFFFFu, i);
    }

    for (i = 0; i < SIZE; i += 2) {
        second[i] = (unsigned char)(first[i] + 1);
        second[i + 1] = (unsigned char)(first[i + 1] - 1);
    }
    sum = 0;
    for (i = 0; i < SIZE; i++)
        sum += second[i];
    printf("pairs: %lu\n", sum);
    return 0;
}
