/* Hello world with no-acc-parm: puts and printf take their first argument from the stack. */
#include <stdio.h>

int main(void)
{
    puts("hello, world");
    printf("%s %d\n", "printf", 42);
    return 0;
}
