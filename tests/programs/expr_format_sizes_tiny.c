/* %td and %zu print the memory model's ptrdiff_t and size_t (int and
   unsigned int with the near pointers of -mtiny); the same source is built
   for the large and huge models by the programs that include it. */
#include <stddef.h>
#include <stdio.h>

static char buffer[300];

int main(void)
{
    char *p = buffer + 260, *q = buffer + 3;
    ptrdiff_t back = q - p;
    size_t size = sizeof buffer;
    printf("%td %td %zu %zu\n", p - q, back, sizeof buffer, size);
    printf("%tx %zx %5td|%-4zu|\n", p - q, size, back, sizeof(long));
    printf("%d %d\n", (int)sizeof(ptrdiff_t), (int)sizeof(size_t));
    return 0;
}
