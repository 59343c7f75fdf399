/* printf and strtod of floating values, and negation (in line with msfp4 and ieee:
   the sign lies in the first word of msfp4 values and in the last of IEEE ones). The
   values need no more than 23 bits, so every floating format prints the same text. */
#include <stdio.h>
#include <stdlib.h>

static volatile float f = 3.25f;
static volatile double d = -1234.5;

static double negate(double x) { return -x; }

int main(void)
{
    float g = f;
    printf("%f %e %g\n", f, d, 0.1);
    printf("%.3f|%10.2f|%-8.1e|\n", 2.5, d, 100.0);
    printf("%g %g %g\n", 1e10, 1e-5, 123456.0);
    printf("%f %f\n", strtod("42.125", 0), strtod("-0.5e1", 0));
    printf("%g %g %g\n", negate(d), -g, negate(negate(0.75)));
    return -f < 0 && -d > 0 ? 0 : 1;
}
