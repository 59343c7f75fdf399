/* printf and its family on the target: integer conversions of every size with
   flags, width and precision, characters, strings, %n, floating conversions, and
   the buffer functions sprintf and snprintf. Calls with literal formats go to the
   smaller variants (__v0printf, __v1printf, __v2printf) where the format allows. */
#include <stdio.h>
#include <string.h>

static int shown(const char *label, const char *text)
{
    return printf("%-8s[%s]\n", label, text);
}

int main(void)
{
    char buffer[64];
    int count, n = 0;
    long big = 123456789L;
    unsigned long ubig = 4000000000UL;
    long long huge = -1234567890123LL;

    printf("plain text\n");
    printf("%d %i %u %x %X %o %c %s %%\n", -42, 17, 65535u, 48879u, 48879u, 8u, 'q', "str");
    printf("[%6d][%-6d][%06d][%+d][% d][%.3d]\n", 42, 42, -42, 7, 7, 5);
    /* 40000u: an unsigned int on the target, where 40000 would be a long. */
    printf("[%hd][%hhu][%ld][%lu][%lx][%lld]\n", 40000u, 300, big, ubig, ubig, huge);
    printf("[%#x][%#o][%#X][%8.4x][%-8s][%.2s]\n", 255u, 8u, 255u, 171u, "left", "truncate");
    printf("[%*d][%-*d][%.*s]\n", 5, 1, 5, 2, 3, "abcdef");
    printf("[%f][%.2f][%e][%.3g][%g][%G]\n", 3.25, 2.675, 1234.5, 0.000123456, 100000.0,
           1.5e-7);
    printf("[%8.3f][%-10.2e][%+.1f]\n", -1.5, 31.26, 0.26);
    count = printf("%s%n", "counted", &n);
    printf(" %d %d\n", count, n);

    count = sprintf(buffer, "%05ld|%s|%c", 99L, "x", 'y');
    shown("sprintf", buffer);
    printf("%d %d\n", count, (int)strlen(buffer));
    count = snprintf(buffer, 4, "%d", 12345);
    shown("snprintf", buffer);
    printf("%d\n", count);
    fprintf(stdout, "fprintf %s %d\n", "to stdout", 3);
    fputs("fputs\n", stdout);
    puts("puts");
    return 0;
}
