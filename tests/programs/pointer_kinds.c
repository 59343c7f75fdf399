/* Explicit pointer kinds written after the star: __near (16-bit, bank 0 or the data
   bank), __far3 and __far4 (24-bit in 3 or 4 bytes) and __huge, used for string walks,
   copies, pointer arithmetic, differences and comparisons; near pointers address locals
   on the stack, which lives in bank 0. The host has no pointer kinds, so the keywords
   vanish there and the sizes are "T:" lines. */
#include <stdint.h>
#include <stddef.h>

#ifndef __65816__
#define __near
#define __far3
#define __far4
#define __huge
#endif

#include "print_helpers.h"

static const char message[] = "pointer kinds of the 65816";
static int16_t table[40];

static int near_length(const char *__near s)
{
    const char *__near p = s;
    while (*p)
        p++;
    return (int)(p - s);
}

static void near_copy(char *__near to, const char *__far3 from)
{
    while ((*to++ = *from++) != 0)
        ;
}

static int32_t huge_sum(const int16_t *__huge p, int n)
{
    int32_t s = 0;
    const int16_t *__huge end = p + n;
    while (p < end)
        s += *p++;
    return s;
}

static int16_t *__far4 far_find(int16_t *__far4 p, int n, int16_t value)
{
    int16_t *__far4 end = p + n;
    for (; p != end; p++)
        if (*p == value)
            return p;
    return 0;
}

int main(void)
{
    char buffer[40];
    char *__near cursor;
    int16_t *__far4 hit;
    int i;

    for (i = 0; i < 40; i++)
        table[i] = (int16_t)(i * i - 100);
    near_copy(buffer, message);
    print_str(buffer);
    putchar('\n');
    print_labelled("near length", near_length(buffer));
    cursor = buffer + 8;
    cursor[0] = 'K';
    print_labelled("near offset", (int32_t)(cursor - buffer));
    print_str(buffer);
    putchar('\n');
    print_labelled("huge sum", huge_sum(table, 40));
    print_labelled("huge sum tail", huge_sum(table + 30, 10));
    hit = far_find(table, 40, 525);
    print_labelled("far find", hit ? (int32_t)(hit - table) : -1);
    print_labelled("far miss", far_find(table, 40, 7) == 0);
    print_labelled("near compare", (cursor > buffer) + (cursor < buffer + 40) * 2);

#ifdef __65816__
    print_labelled("T:sizeof near", (int32_t)sizeof(char *__near));
    print_labelled("T:sizeof far3", (int32_t)sizeof(char *__far3));
    print_labelled("T:sizeof far4", (int32_t)sizeof(char *__far4));
    print_labelled("T:sizeof huge", (int32_t)sizeof(int16_t *__huge));
    print_labelled("T:sizeof near difference", (int32_t)sizeof(cursor - buffer));
#endif
    return 0;
}
