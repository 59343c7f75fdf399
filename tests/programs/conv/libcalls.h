/* The C library called under a calling convention chosen by the including program's
   .opts (no-acc-parm, reg-args): the library is built for the program's convention,
   so every argument and result must arrive. Covers the assembly entries (puts,
   putchar, setjmp, longjmp, exit through main's result, the program arguments with
   -mainargs) and the C ones: string, stdlib, printf of ints, longs and strings,
   sprintf, qsort and bsearch with callbacks, atexit. */
#include <setjmp.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static jmp_buf jump_back;
static int depth;

static void jump_from(int level, int value)
{
    if (level > 0) {
        depth++;
        jump_from(level - 1, value);
    }
    longjmp(jump_back, value);
}

static int compare_ints(const void *a, const void *b)
{
    int x = *(const int *)a, y = *(const int *)b;
    return x < y ? -1 : x > y;
}

static int compare_names(const void *a, const void *b)
{
    return strcmp(*(const char *const *)a, *(const char *const *)b);
}

static void at_end(void)
{
    puts("atexit ran");
}

static long sum3(long a, int b, char c)
{
    return a + b + c;
}

int main(int argc, char **argv)
{
    static int numbers[] = {42, -7, 1000, 3, 3, -32768, 32767, 0};
    static const char *names[] = {"pear", "apple", "fig", "kiwi"};
    char buffer[64];
    int i, key = 1000, result;
    int *found;
    long big = 123456789L;

    puts("hello");
    putchar('A');
    putchar('\n');
    printf("%d %u %x %ld %lu %s|%5s|%-4d|\n", -12345, 54321u, 0xBEEF, -2000000000L,
           4000000000UL, "str", "ab", 7);
    printf("argc=%d argv1=%s\n", argc, argc > 1 ? argv[1] : "(none)");

    strcpy(buffer, "abc");
    strcat(buffer, "def");
    printf("%s %u %d %d %s %s\n", buffer, (unsigned)strlen(buffer), strcmp(buffer, "abd") < 0,
           strncmp(buffer, "abcx", 3), strchr(buffer, 'd'), strrchr("a/b/c", '/'));
    memset(buffer, 'z', 3);
    memcpy(buffer + 3, "xy", 3);
    printf("%s %d\n", buffer, memcmp("abc", "abd", 3) < 0);

    printf("%d %ld %ld %d %u\n", atoi("-321"), strtol("0x7fffffff", 0, 16), labs(-big),
           abs(-5), (unsigned)(strtoul("65535", 0, 10) & 0xFFFF));
    printf("%ld\n", sum3(big, -9, 'a'));
    sprintf(buffer, "[%04d:%s:%ld]", 42, "s", -1L);
    puts(buffer);

    qsort(numbers, sizeof numbers / sizeof numbers[0], sizeof numbers[0], compare_ints);
    for (i = 0; i < 8; i++)
        printf("%d%c", numbers[i], i < 7 ? ' ' : '\n');
    found = bsearch(&key, numbers, 8, sizeof numbers[0], compare_ints);
    printf("found %d\n", found ? *found : -1);
    qsort(names, 4, sizeof names[0], compare_names);
    printf("%s %s %s %s\n", names[0], names[1], names[2], names[3]);

    result = setjmp(jump_back);
    if (result == 0)
        jump_from(5, 77);
    printf("longjmp %d depth %d\n", result, depth);
    result = setjmp(jump_back);
    if (result == 0)
        jump_from(0, 0);
    printf("longjmp of 0 gives %d\n", result);

    if (atexit(at_end) != 0)
        puts("atexit failed");
    return argc + 40;
}
