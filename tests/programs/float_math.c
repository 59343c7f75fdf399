/* Floating-point computations whose last bits depend on the format: Newton square
   roots, e and pi from series (Machin's formula), sine and cosine by Taylor series,
   compound interest and a harmonic sum. Each result is scaled and rounded to an integer
   far from a rounding boundary, so every floating format of the target agrees. */
#include <stdint.h>

#include "print_helpers.h"

static void show(const char *label, double x, int32_t scale)
{
    int negative = x < 0;
    int32_t v;
    if (negative)
        x = -x;
    v = (int32_t)(x * scale + 0.5);
    print_str(label);
    putchar(' ');
    if (negative)
        putchar('-');
    print_int(v);
    putchar('\n');
}

static float newton_sqrt(float x)
{
    float r = x > 1 ? x / 2 : 1;
    int i;
    for (i = 0; i < 30; i++) {
        float next = (r + x / r) / 2;
        if (next == r)
            break;
        r = next;
    }
    return r;
}

static float arctan_inverse(int n)
{
    float x = 1.0f / n, power = x, sum = 0, x2 = x * x;
    int k;
    for (k = 0; k < 12; k++) {
        float term = power / (2 * k + 1);
        sum += k % 2 ? -term : term;
        power *= x2;
    }
    return sum;
}

static double sine(double x)
{
    double term = x, sum = x;
    int k;
    for (k = 1; k < 10; k++) {
        term = -term * x * x / ((2 * k) * (2 * k + 1));
        sum += term;
    }
    return sum;
}

static double cosine(double x)
{
    double term = 1, sum = 1;
    int k;
    for (k = 1; k < 10; k++) {
        term = -term * x * x / ((2 * k - 1) * (2 * k));
        sum += term;
    }
    return sum;
}

int main(void)
{
    float e = 1, factorial = 1, harmonic = 0, money = 1000;
    float pi;
    int k;

    show("sqrt 2", newton_sqrt(2), 10000);
    show("sqrt 10", newton_sqrt(10), 10000);
    show("sqrt 12345", newton_sqrt(12345), 100);
    show("sqrt 0.25", newton_sqrt(0.25f), 10000);
    show("sqrt squared", newton_sqrt(7) * newton_sqrt(7), 1000);

    for (k = 1; k < 12; k++) {
        factorial *= k;
        e += 1 / factorial;
    }
    show("e", e, 10000);
    pi = 16 * arctan_inverse(5) - 4 * arctan_inverse(239);
    show("pi", pi, 10000);
    show("sin 0.5", sine(0.5), 10000);
    show("sin 1", sine(1), 10000);
    show("sin 2", sine(2), 10000);
    show("sin -1", sine(-1), 10000);
    show("cos 1", cosine(1), 10000);
    show("sin^2+cos^2", sine(0.7) * sine(0.7) + cosine(0.7) * cosine(0.7), 1000);

    for (k = 0; k < 10; k++)
        money *= 1.05f;
    show("interest", money, 10);
    for (k = 1; k <= 100; k++)
        harmonic += 1.0f / k;
    show("harmonic 100", harmonic, 1000);
    show("third", 1.0f / 3, 1000);
    show("third times 3", 1.0f / 3 * 3, 1000);
    show("tenths", 0.1f + 0.2f, 1000);
    print_labelled("ordered", 0.1f + 0.2f > 0.25f && 0.1f + 0.2f < 0.35f);
    print_labelled("truncated", (int32_t)(100 * 0.37f + 0.25f));
    return 0;
}
