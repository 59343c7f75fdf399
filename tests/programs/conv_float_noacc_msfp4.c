/* Floating values through the C library under no-acc-parm with msfp4 (where a float may
   otherwise travel in the accumulator) and reg-args: printf, sprintf and strtod. */
#include <stdio.h>
#include <stdlib.h>

static float half(float x)
{
    return x / 2;
}

int main(void)
{
    char buffer[32];
    double d = 2.5;
    printf("%.2f %.3f %s %d\n", d, (double)half(-1.5f), "x", 7);
    sprintf(buffer, "%g|%d", strtod("1.25", 0), -3);
    puts(buffer);
    return 0;
}
