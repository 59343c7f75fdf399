/* Characters: plain char is signed, so bytes above 127 read back negative and
   sign-extend when promoted, while unsigned char zero-extends; character classification
   and case conversion written by hand, a histogram indexed through unsigned char, and
   run-length encoding of a buffer holding bytes of every value. */
#include <stdint.h>

#include "print_helpers.h"

static int is_alpha(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
static int is_digit(int c) { return c >= '0' && c <= '9'; }
/* In ASCII the range from \t to \r also takes in newline, vertical tab and form feed. */
static int is_space(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
static int to_upper(int c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }

/* Writes pairs of run length and byte, and returns the number of bytes written. A run stops at 255
   so that its length fits one byte; 300 equal bytes become runs of 255 and 45. out may need 2 * n
   bytes, when no neighbours are equal. */
static int encode(const unsigned char *in, int n, unsigned char *out)
{
    int i = 0, length = 0;
    while (i < n) {
        int run = 1;
        while (i + run < n && in[i + run] == in[i] && run < 255)
            run++;
        out[length++] = (unsigned char)run;
        out[length++] = in[i];
        i += run;
    }
    return length;
}

/* Reads whole pairs, so n must be even, and out must have room for the sum of all the run lengths. */
static int decode(const unsigned char *in, int n, unsigned char *out)
{
    int i, length = 0;
    for (i = 0; i < n; i += 2) {
        int k;
        for (k = 0; k < in[i]; k++)
            out[length++] = in[i + 1];
    }
    return length;
}

/* The data built in main has 344 runs, 300 of them single bytes from the first half, so encoding
   takes 688 of the 700 bytes in packed. */
static unsigned char raw[600], packed[700], unpacked[600];

int main(void)
{
    static const char sample[] = "Hello, World! 42 times\tover\n";
    char c = (char)200;
    signed char sc = (signed char)0x80;
    unsigned char uc = 200;
    char high[] = "\x80\xff\x7f";
    unsigned histogram[4] = {0, 0, 0, 0};
    uint16_t sum = 0;
    int i, letters = 0, digits = 0, spaces = 0, n, m, same = 1;

    print_labelled("char 200", c);
    print_labelled("negative", c < 0);
    print_labelled("as unsigned", (unsigned char)c);
    print_labelled("signed 0x80", sc);
    print_labelled("unsigned 200", uc);
    /* The signed bytes are -128, -1 and 127, which add up to -2; the first two read as unsigned
       give 128 + 255 = 383. */
    print_labelled("high bytes", high[0] + high[1] + high[2]);
    print_labelled("high unsigned", (unsigned char)high[0] + (unsigned char)high[1]);
    /* The same byte is -56 when sign-extended and 200 when zero-extended: -112 + 200 = 88. */
    print_labelled("widen", (int16_t)c * 2 + (int32_t)(unsigned char)c);
    print_labelled("compare", (c == (char)200) + (uc == 200) + ((char)uc == c) + (sc == -128));
    print_labelled("shift", c >> 2);
    /* Promotion keeps the sign bits above bit 7 in c, so the operands are -73 and 183 and the sum
       is 110. */
    print_labelled("xor", (c ^ 0x7F) + (uc ^ 0x7F));

    for (i = 0; sample[i]; i++) {
        letters += is_alpha(sample[i]) != 0;
        digits += is_digit(sample[i]) != 0;
        spaces += is_space(sample[i]) != 0;
        putchar(to_upper(sample[i]));
    }
    print_labelled("letters", letters);
    print_labelled("digits", digits);
    print_labelled("spaces", spaces);

    for (i = 0; i < 600; i++) {
        char b = (char)(i < 300 ? i : i / 7);
        raw[i] = (unsigned char)b;
        /* Without the cast, bytes from 128 up would be negative and index before the array. */
        histogram[(unsigned char)b >> 6]++;
        /* b is added with its sign, modulo 65536. After the first 256 bytes the sum is -128, held
           as 65408, and later bytes bring it up to 19954. */
        sum = (uint16_t)(sum + b);
    }
    print_str("histogram");
    for (i = 0; i < 4; i++) {
        putchar(' ');
        print_uint(histogram[i]);
    }
    putchar('\n');
    print_labelled("signed sum", sum);
    n = encode(raw, 600, packed);
    m = decode(packed, n, unpacked);
    for (i = 0; i < 600; i++)
        same &= raw[i] == unpacked[i];
    print_labelled("encoded", n);
    print_labelled("decoded", m);
    print_labelled("same", same);
    /* The encoding ends with the pair 5, 85, because i / 7 is 85 for the last five values of i,
       595 to 599. */
    print_labelled("longest run byte", packed[n - 1]);
    print_labelled("longest run", packed[n - 2]);
    return 0;
}
