/* IEEE arithmetic and comparisons whose operands are reached through a near pointer
   that the code generator keeps in X (an indexed static table in the tiny model): the
   runtime routines change X, so every operand address is taken before the first call.
   printf's own scaling of large and small values uses the same pattern. */
#include <stdio.h>

static const double powers[] = {1e32, 1e16, 1e8, 1e4, 1e2, 1e1};
static const float halves[] = {0.5f, 0.25f, 0.125f};
static double results[6];
static float float_results[3];
volatile int k = 2;
volatile double input = 1e10;
volatile float float_input = 3.0f;

static int scale_steps(double v)
{
    int i, n = 0;
    for (i = 0; i < 6; ++i)
        while (v >= powers[i]) {
            v /= powers[i];
            if (++n > 40)
                return -1;
        }
    return n;
}

int main(void)
{
    int i;
    double q = input / powers[k];
    printf("quotient %g\n", q);
    printf("at least %d %d\n", input >= powers[k], input >= powers[k - 1]);
    for (i = 0; i < 6; ++i)
        results[i] = input * powers[5 - i] - powers[i];
    printf("products %g %g %g\n", results[0], results[k], results[5]);
    for (i = 0; i < 3; ++i)
        float_results[i] = float_input * halves[i] + halves[k];
    printf("floats %g %g %g\n", float_results[0], float_results[1], float_results[2]);
    printf("steps %d %d\n", scale_steps(input), scale_steps(123456.0));
    printf("%e %g %g\n", 1e10, 1e-5, 4.5e300);
    return 0;
}
