/* A declaration whose `;` is missing (warning 54) ends where the `;` should
   have been: the call after it still happens, the member and the parameter
   declared after it keep their types, a for clause goes on with its
   condition. */
#include <stdio.h>

int first = 1
int second = 2;

struct pair {
    int a
    long b;
    char c
};

int old_style(a, b)
int a
long b;
{
    return a + (int)(b >> 16);
}

int main(void)
{
    struct pair p = { 1, 0x10000L, 'c' };
    int count = 0, i = 9;
    int x = 1
    printf("called %d\n", x);
    int y = x + 1
    y *= 3;
    printf("y %d\n", y);
    for (int i = 0 i < 3; ++i)
        ++count;
    printf("count %d i %d\n", count, i);
    printf("globals %d %d\n", first, second);
    printf("pair %d %d %ld %c\n", (int)sizeof p, p.a, p.b, p.c);
    printf("old style %d\n", old_style(1, 0x20000L));
    return 0;
}
