/* scanf on standard input: numbers in several bases, words and a scan set, until
   the end of input; fgets for the rest of a line. */
#include <stdio.h>
#include <string.h>

int main(void)
{
    char name[16], line[32];
    int count, value, total = 0, items = 0;
    long big;
    double x;
    if (scanf("%15s %d", name, &count) != 2)
        return 1;
    printf("%s: %d values\n", name, count);
    while (count-- > 0 && scanf("%i", &value) == 1) {
        total += value;
        ++items;
    }
    printf("read %d, total %d\n", items, total);
    if (scanf(" %[a-z]=%ld", name, &big) == 2)
        printf("%s is %ld\n", name, big);
    if (scanf("%lf", &x) == 1)
        printf("x = %.3f\n", x);
    getchar();
    if (fgets(line, sizeof line, stdin))
        printf("line: %s", line);
    printf("at the end: %d\n", scanf("%d", &value));
    return 0;
}
