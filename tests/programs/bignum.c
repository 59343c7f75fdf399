/* Big-number arithmetic in arrays of base-10000 limbs (16-bit limbs, 32-bit carries):
   100!, 2^1000, the 300th Fibonacci number, a full product of two big numbers, division
   by a small number with remainder, and digit sums of the results. */
#include <stdint.h>

#include "print_helpers.h"

/* Room for 480 decimal digits. The routines do not check this limit, so callers must keep results
   within it. */
#define LIMBS 120
#define BASE 10000u

/* Limbs run from least to most significant, each below BASE. used is at least 1, so zero is a
   single zero limb. */
struct big { int used; uint16_t limb[LIMBS]; };

/* v must be below BASE, since it is stored as one limb without splitting. */
static void set_small(struct big *b, uint16_t v)
{
    b->used = 1;
    b->limb[0] = v;
}

/* Multiplies in place, carrying upwards: limb 5000 times 1024 is 5120000, which leaves 0 and
   carries 512. The largest t is 9999 * 65535 + 65535, well inside 32 bits. */
static void mul_small(struct big *b, uint16_t factor)
{
    uint32_t carry = 0;
    int i;
    for (i = 0; i < b->used; i++) {
        uint32_t t = (uint32_t)b->limb[i] * factor + carry;
        b->limb[i] = (uint16_t)(t % BASE);
        carry = t / BASE;
    }
    /* A carry can reach 65535, so it may need two new limbs. */
    while (carry != 0) {
        b->limb[b->used++] = (uint16_t)(carry % BASE);
        carry /= BASE;
    }
}

/* A limb sum is at most 9999 + 9999 + 1, which fits 16 bits. sum may be the same object as a or b,
   because each limb is read before it is written and used is set last. */
static void add(struct big *sum, const struct big *a, const struct big *b)
{
    uint16_t carry = 0;
    int i, n = a->used > b->used ? a->used : b->used;
    for (i = 0; i < n; i++) {
        uint16_t t = (uint16_t)(carry + (i < a->used ? a->limb[i] : 0) + (i < b->used ? b->limb[i] : 0));
        sum->limb[i] = (uint16_t)(t % BASE);
        carry = (uint16_t)(t / BASE);
    }
    sum->used = n;
    if (carry)
        sum->limb[sum->used++] = carry;
}

/* Schoolbook multiplication into a static accumulator; the limb counts of a and b together must
   not exceed LIMBS. out is written only after both inputs have been read. */
static void multiply(struct big *out, const struct big *a, const struct big *b)
{
    static uint32_t acc[LIMBS];
    int i, j;
    for (i = 0; i < a->used + b->used; i++)
        acc[i] = 0;
    for (i = 0; i < a->used; i++) {
        for (j = 0; j < b->used; j++)
            acc[i + j] += (uint32_t)a->limb[i] * b->limb[j];
        /* Carrying after each row brings the entries back below BASE, so the next row adds at most
           9999 * 9999 to a small value and cannot overflow 32 bits. */
        for (j = i; j < a->used + b->used - 1; j++) {
            acc[j + 1] += acc[j] / BASE;
            acc[j] %= BASE;
        }
    }
    out->used = a->used + b->used;
    for (i = 0; i < out->used; i++)
        out->limb[i] = (uint16_t)acc[i];
    /* The product may be one limb shorter than the sum of the lengths: 2 * 3 fills {6, 0} and
       shrinks to {6}. */
    while (out->used > 1 && out->limb[out->used - 1] == 0)
        out->used--;
}

/* Long division from the top limb, leaving the quotient in b and returning the remainder. 12345 /
   7 takes limb 1 (0, remainder 1), then 12345 (1763, remainder 4). divisor must not be zero. */
static uint16_t div_small(struct big *b, uint16_t divisor)
{
    uint32_t remainder = 0;
    int i;
    for (i = b->used - 1; i >= 0; i--) {
        uint32_t t = remainder * BASE + b->limb[i];
        b->limb[i] = (uint16_t)(t / divisor);
        remainder = t % divisor;
    }
    while (b->used > 1 && b->limb[b->used - 1] == 0)
        b->used--;
    return (uint16_t)remainder;
}

static void print_big(const char *label, const struct big *b)
{
    int i, sum = 0, k;
    print_str(label);
    putchar(' ');
    print_uint(b->limb[b->used - 1]);
    /* Lower limbs need all four digits, so 45 prints as 0045; only the top limb drops its leading
       zeros. */
    for (i = b->used - 2; i >= 0; i--) {
        print_uint(b->limb[i] / 1000);
        print_uint(b->limb[i] / 100 % 10);
        print_uint(b->limb[i] / 10 % 10);
        print_uint(b->limb[i] % 10);
    }
    for (i = 0; i < b->used; i++)
        for (k = b->limb[i]; k != 0; k /= 10)
            sum += k % 10;
    putchar('\n');
    print_str("  digit sum ");
    print_int(sum);
    putchar('\n');
}

int main(void)
{
    static struct big a, b, c, product;
    uint16_t i, remainder;

    set_small(&a, 1);
    for (i = 2; i <= 100; i++)
        mul_small(&a, i);
    print_big("100!", &a);
    remainder = div_small(&a, 9973);
    print_labelled("100! mod 9973", remainder);
    /* a now holds the quotient by 9973, not 100!. Dividing by BASE just removes and returns its
       lowest limb. */
    remainder = div_small(&a, 10000);
    print_labelled("then mod 10000", remainder);

    set_small(&b, 1);
    for (i = 0; i < 100; i++)
        mul_small(&b, 1024);
    print_big("2^1000", &b);

    set_small(&a, 0);
    set_small(&c, 1);
    /* c starts as Fibonacci number 1 and moves on one place per pass, so 299 passes reach number
       300. */
    for (i = 1; i < 300; i++) {
        add(&product, &a, &c);
        a = c;
        c = product;
    }
    print_big("fib300", &c);

    set_small(&a, 1);
    for (i = 0; i < 64; i++)
        mul_small(&a, 2);
    multiply(&product, &a, &a);
    print_big("2^128", &product);
    /* About 16 limbs times 76, which fits in LIMBS. */
    multiply(&product, &c, &b);
    remainder = div_small(&product, 7);
    print_labelled("fib300*2^1000 mod 7", remainder);
    /* Counts the limbs of the quotient, since div_small replaced the product. */
    print_labelled("limbs", product.used);
    return 0;
}
