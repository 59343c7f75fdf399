/* Output helpers shared by the test programs: strings, decimal and hexadecimal
   numbers over putchar, the only library function these programs use. */
#ifndef PRINT_HELPERS_H
#define PRINT_HELPERS_H
#include <stdint.h>

int putchar(int);

void print_str(const char *s)
{
    while (*s)
        putchar(*s++);
}

void print_uint(uint32_t v)
{
    char digits[10];
    int n = 0;
    do {
        digits[n++] = (char)('0' + v % 10);
        v /= 10;
    } while (v != 0);
    while (n > 0)
        putchar(digits[--n]);
}

void print_int(int32_t v)
{
    if (v < 0) {
        putchar('-');
        print_uint(0 - (uint32_t)v);
    } else {
        print_uint((uint32_t)v);
    }
}

void print_hex(uint32_t v, int digits)
{
    while (digits-- > 0)
        putchar("0123456789abcdef"[(v >> (digits * 4)) & 15]);
}

void print_labelled(const char *label, int32_t v)
{
    print_str(label);
    putchar(' ');
    print_int(v);
    putchar('\n');
}

#endif
