/* Duff's device: a switch whose case labels jump into the middle of a do-while loop,
   used for a byte copy of every length from 0 to 40 between guard bytes, and a second
   device that sums 16-bit words eight at a time; both are compared with plain loops. */
#include <stdint.h>

#include "print_helpers.h"

static void duff_copy(char *to, const char *from, int count)
{
    int n = (count + 7) / 8;
    if (count == 0)
        return;
    switch (count % 8) {
    case 0: do { *to++ = *from++;
                /* fall through */
    case 7:     *to++ = *from++;
                /* fall through */
    case 6:     *to++ = *from++;
                /* fall through */
    case 5:     *to++ = *from++;
                /* fall through */
    case 4:     *to++ = *from++;
                /* fall through */
    case 3:     *to++ = *from++;
                /* fall through */
    case 2:     *to++ = *from++;
                /* fall through */
    case 1:     *to++ = *from++;
            } while (--n > 0);
    }
}

static uint32_t duff_sum(const uint16_t *p, int count)
{
    uint32_t sum = 0;
    int n = (count + 7) / 8;
    if (count <= 0)
        return 0;
    switch (count & 7) {
    case 0: do { sum += *p++;
                /* fall through */
    case 7:     sum += *p++;
                /* fall through */
    case 6:     sum += *p++;
                /* fall through */
    case 5:     sum += *p++;
                /* fall through */
    case 4:     sum += *p++;
                /* fall through */
    case 3:     sum += *p++;
                /* fall through */
    case 2:     sum += *p++;
                /* fall through */
    case 1:     sum += *p++;
            } while (--n > 0);
    }
    return sum;
}

int main(void)
{
    static const char source[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMN";
    static uint16_t words[100];
    char buffer[48];
    int length, k, copy_errors = 0, sum_errors = 0;

    for (length = 0; length <= 40; length++) {
        for (k = 0; k < 48; k++)
            buffer[k] = '.';
        duff_copy(buffer + 2, source, length);
        for (k = 0; k < 48; k++) {
            char want = k >= 2 && k < length + 2 ? source[k - 2] : '.';
            if (buffer[k] != want)
                copy_errors++;
        }
        if (length % 9 == 1 || length == 40) {
            buffer[44] = 0;
            print_str(buffer);
            putchar('\n');
        }
    }
    print_labelled("copy errors", copy_errors);

    for (k = 0; k < 100; k++)
        words[k] = (uint16_t)(k * 1237u + 11u);
    for (length = 0; length <= 100; length++) {
        uint32_t plain = 0;
        for (k = 0; k < length; k++)
            plain += words[k];
        if (plain != duff_sum(words, length))
            sum_errors++;
    }
    print_labelled("sum errors", sum_errors);
    print_str("sum of 100 ");
    print_uint(duff_sum(words, 100));
    putchar('\n');
    print_str("sum of 13 ");
    print_uint(duff_sum(words + 50, 13));
    putchar('\n');
    return 0;
}
