/* Strings written by hand: length, compare (as unsigned char), copy, concatenate,
   search for a character and a substring, reverse in place, number parsing and
   formatting in several bases (text.c has the text processing). */
#include <stdint.h>
#include <stddef.h>

#include "print_helpers.h"

/* Works on zero-terminated strings in buffers owned by the caller. No function receives a buffer
   size, so the caller must leave room for the result and its terminator. my_strcat finds the end
   with my_strlen and lets my_strcpy write there, and format produces its digits backwards and
   hands them to reverse. main builds one string in buffer, searches it, and only then reverses it. */
static size_t my_strlen(const char *s)
{
    size_t n = 0;
    while (s[n])
        n++;
    return n;
}

/* Returns exactly -1, 0 or 1. Testing *x alone is enough: if b ends first, its zero differs from
   *x and stops the loop. The unsigned view makes \xe9 (233) greater than 'e' (101) even where char
   is signed. */
static int my_strcmp(const char *a, const char *b)
{
    const unsigned char *x = (const unsigned char *)a, *y = (const unsigned char *)b;
    while (*x && *x == *y)
        x++, y++;
    return (*x > *y) - (*x < *y);
}

static char *my_strcpy(char *to, const char *from)
{
    char *start = to;
    while ((*to++ = *from++) != 0)
        ;
    return start;
}

static char *my_strcat(char *to, const char *from)
{
    my_strcpy(to + my_strlen(to), from);
    return to;
}

/* The terminator counts as part of the string, so searching for 0 returns its address: offset 12
   in "hello, world". */
static const char *my_strchr(const char *s, int c)
{
    for (; *s; s++)
        if (*s == (char)c)
            return s;
    return c == 0 ? s : NULL;
}

static const char *my_strstr(const char *hay, const char *needle)
{
    size_t n = my_strlen(needle), i;
    for (; *hay; hay++) {
        /* Near the end of hay its terminator differs from any needle character, so the comparison
           cannot run past it. */
        for (i = 0; i < n && hay[i] == needle[i]; i++)
            ;
        if (i == n)
            return hay;
    }
    /* An empty needle matches at the first character above; this covers the case where hay is
       empty too. */
    return n == 0 ? hay : NULL;
}

static void reverse(char *s)
{
    char *e = s + my_strlen(s);
    /* e starts at the terminator and is stepped down before each comparison, so the terminator
       stays in place, as does the middle character of an odd length. */
    while (s < --e) {
        char t = *s;
        *s++ = *e;
        *e = t;
    }
}

/* Skips spaces, takes one optional sign and stops at the first character that is not a digit;
   without digits the result is 0. The digits are summed as a positive number, which must not
   exceed 2147483647. */
static int32_t parse(const char *s)
{
    int32_t v = 0;
    int negative = 0;
    while (*s == ' ')
        s++;
    if (*s == '-' || *s == '+')
        negative = *s++ == '-';
    while (*s >= '0' && *s <= '9')
        v = v * 10 + (*s++ - '0');
    return negative ? -v : v;
}

/* base must be from 2 to 36. Base 2 needs up to 33 bytes in out: 32 digits and the terminator. */
static char *format(uint32_t v, unsigned base, char *out)
{
    char *p = out;
    /* The body runs before the test so that 0 gives "0" and not an empty string. */
    do {
        *p++ = "0123456789abcdefghijklmnopqrstuvwxyz"[v % base];
        v /= base;
    } while (v);
    *p = 0;
    reverse(out);
    return out;
}

int main(void)
{
    static const char *pairs[][2] = {{"abc", "abd"}, {"abc", "abc"}, {"b", "abc"}, {"", "a"}, {"\xe9t\xe9", "ete"}, {"ab", "abc"}};
    char buffer[64], number[40];
    const char *found;
    unsigned i;

    for (i = 0; i < 6; i++)
        print_int(my_strcmp(pairs[i][0], pairs[i][1]));
    putchar('\n');
    my_strcpy(buffer, "hello");
    my_strcat(buffer, ", ");
    my_strcat(buffer, "world");
    print_str(buffer);
    putchar(' ');
    print_int((int32_t)my_strlen(buffer));
    putchar('\n');
    found = my_strchr(buffer, 'w');
    print_labelled("strchr w", (int32_t)(found - buffer));
    print_labelled("strchr nul", (int32_t)(my_strchr(buffer, 0) - buffer));
    print_labelled("strchr missing", my_strchr(buffer, 'z') == NULL);
    print_labelled("strstr orl", (int32_t)(my_strstr(buffer, "orl") - buffer));
    print_labelled("strstr lo,", (int32_t)(my_strstr(buffer, "lo,") - buffer));
    print_labelled("strstr missing", my_strstr(buffer, "worlds") == NULL);
    reverse(buffer);
    print_str(buffer);
    putchar('\n');

    print_labelled("parse", parse("  -12345") + parse("+678") + parse("2000000000") / 1000);
    /* Each result is printed before the next call because all of them share number. */
    print_str(format(0, 10, number));
    putchar(' ');
    print_str(format(65535u, 16, number));
    putchar(' ');
    print_str(format(4294967295UL, 2, number));
    putchar(' ');
    print_str(format(123456789UL, 36, number));
    putchar(' ');
    print_str(format(511, 8, number));
    putchar('\n');

    return 0;
}
