/* Structures by value: rational and Gaussian-integer arithmetic with structures passed
   and returned by value, a structure holding an array that is copied whole, nested
   structures, arrays of structures, assignment and odd-sized structures (char members)
   whose copies must not spill into their neighbours. */
#include <stdint.h>

#include "print_helpers.h"

/* Computes with small structures that are passed and returned as copies. add and mul form an
   unreduced fraction and pass it to make, which reduces it with gcd and moves the sign to the
   numerator. bump and swap_ends change their own parameter and return it, so the caller's object
   changes only when the result is assigned to it. main prints originals next to copies to show
   that they are independent. */
struct rational { int32_t num, den; };
struct gaussian { int32_t re, im; };
/* name holds "record" and its terminator with no byte to spare. */
struct record { char tag; int16_t values[5]; char name[7]; };
struct box { struct gaussian corner[2]; char label; };
struct odd { char a, b, c; };

/* Signs are removed first, so the result is not negative. For -38 and 24 the remainders are 14,
   10, 4, 2 and 0, giving 2. If one argument is 0 the result is the other's absolute value. */
static int32_t gcd(int32_t a, int32_t b)
{
    if (a < 0)
        a = -a;
    if (b < 0)
        b = -b;
    while (b != 0) {
        int32_t t = a % b;
        a = b;
        b = t;
    }
    return a;
}

/* num and den must not both be 0, because g would then be a zero divisor. */
static struct rational make(int32_t num, int32_t den)
{
    struct rational r;
    int32_t g = gcd(num, den);
    /* A negative divisor flips both signs, so the denominator ends up positive: 5/-6 becomes -5/6. */
    if (den < 0)
        g = -g;
    r.num = num / g;
    r.den = den / g;
    return r;
}

/* The products are formed before make reduces them, so they must fit in 32 bits. Adding 1/10 to
   7129/2520 gives 73810/25200, reduced to 7381/2520. */
static struct rational add(struct rational a, struct rational b)
{
    return make(a.num * b.den + b.num * a.den, a.den * b.den);
}

static struct rational mul(struct rational a, struct rational b)
{
    return make(a.num * b.num, a.den * b.den);
}

static struct gaussian gmul(struct gaussian a, struct gaussian b)
{
    struct gaussian r = {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
    return r;
}

static void print_rational(struct rational r)
{
    print_int(r.num);
    putchar('/');
    print_int(r.den);
}

static struct record bump(struct record r, int16_t by)
{
    int i;
    for (i = 0; i < 5; i++)
        r.values[i] = (int16_t)(r.values[i] + by);
    r.tag++;
    /* Only a lower-case first letter is changed, so the second bump in main leaves the 'R' of the
       first alone. */
    if (r.name[0] >= 'a')
        r.name[0] = (char)(r.name[0] - 32);
    return r;
}

/* The label 'n' negates the area: the box from (-2, -2) to (2, 5) gives 4 * 7 * -1 = -28. */
static int32_t area(struct box b)
{
    int32_t w = b.corner[1].re - b.corner[0].re, h = b.corner[1].im - b.corner[0].im;
    return w * h * (b.label == 'n' ? -1 : 1);
}

static struct odd swap_ends(struct odd o)
{
    char t = o.a;
    o.a = o.c;
    o.c = t;
    return o;
}

int main(void)
{
    struct rational harmonic = {0, 1}, product = {1, 1};
    struct gaussian z = {1, 1}, power = {1, 0};
    struct record original = {'a', {1, -2, 300, 4000, -5}, "record"}, copy;
    struct box boxes[3] = {{{{0, 0}, {3, 4}}, 'p'}, {{{-2, -2}, {2, 5}}, 'n'}, {{{10, 10}, {10, 99}}, 'p'}};
    struct odd triple[3] = {{'x', 'y', 'z'}, {'1', '2', '3'}, {'p', 'q', 'r'}};
    int32_t i;

    for (i = 1; i <= 10; i++) {
        struct rational term = {1, i};
        harmonic = add(harmonic, term);
        /* The factors 1/2, 2/3 up to 10/11 cancel one another, leaving 1/11. */
        product = mul(product, make(i, i + 1));
    }
    print_rational(harmonic);
    putchar(' ');
    print_rational(product);
    putchar(' ');
    print_rational(add(make(-3, 4), make(5, -6)));
    putchar('\n');

    /* Multiplies by 1 + i eight times, which gives 16 + 0i. */
    for (i = 0; i < 8; i++)
        power = gmul(power, z);
    print_int(power.re);
    putchar(' ');
    print_int(power.im);
    putchar(' ');
    z = gmul((struct gaussian){3, -4}, (struct gaussian){-7, 2});
    print_int(z.re);
    putchar(' ');
    print_int(z.im);
    putchar('\n');

    copy = bump(original, 10);
    copy = bump(copy, -1);
    putchar(original.tag);
    putchar(copy.tag);
    for (i = 0; i < 5; i++) {
        putchar(' ');
        print_int(original.values[i]);
        putchar('>');
        print_int(copy.values[i]);
    }
    putchar(' ');
    print_str(original.name);
    putchar(' ');
    print_str(copy.name);
    putchar('\n');

    for (i = 0; i < 3; i++) {
        print_int(area(boxes[i]));
        putchar(' ');
    }
    boxes[0] = boxes[1];
    /* Changing boxes[1] after the assignment must leave boxes[0] at -28, while boxes[1] becomes 4
       * 102 * -1 = -408. */
    boxes[1].corner[1].im = 100;
    print_int(area(boxes[0]));
    putchar(' ');
    print_int(area(boxes[1]));
    putchar('\n');

    /* The elements are three bytes each and adjacent, so a copy that wrote a fourth byte would
       damage the next one. The result is "pqr 321 rqp". */
    triple[1] = swap_ends(triple[1]);
    triple[0] = triple[2];
    triple[2] = swap_ends(triple[0]);
    for (i = 0; i < 3; i++) {
        putchar(triple[i].a);
        putchar(triple[i].b);
        putchar(triple[i].c);
        putchar(' ');
    }
    putchar('\n');
    return 0;
}
