/* Compound literals: arrays and structures created in expressions and passed to
   functions, modified through pointers (they are lvalues), a file-scope compound
   literal with static storage, designated initializers inside them, and a literal in a
   loop body that is a fresh object on every iteration. */
#include <stdint.h>

#include "print_helpers.h"

struct span { int16_t start, length; };
struct shape { const char *name; struct span spans[3]; };

/* The array is unnamed but not const, so main can change it through this pointer, and it lasts for
   the whole run. */
static int16_t *table = (int16_t[]){10, 20, 30, 40};

/* n is tested before it is decreased, so a count of zero or less reads nothing and returns 0. */
static int32_t sum(const int16_t *v, int n)
{
    int32_t s = 0;
    while (n-- > 0)
        s += *v++;
    return s;
}

static int16_t coverage(struct shape s)
{
    int16_t total = 0;
    int i;
    for (i = 0; i < 3; i++)
        total = (int16_t)(total + s.spans[i].length);
    return total;
}

/* Moves both ends outwards by the given amount, hence twice the amount on the length; a negative
   amount shrinks the span. {50, 10} widened by 5 is {45, 20}. */
static struct span widen(struct span s, int16_t by)
{
    return (struct span){(int16_t)(s.start - by), (int16_t)(s.length + 2 * by)};
}

static int16_t dot(const int16_t a[3], const int16_t b[3])
{
    return (int16_t)(a[0] * b[0] + a[1] * b[1] + a[2] * b[2]);
}

int main(void)
{
    struct span *sp;
    int16_t *p;
    struct span w;
    int i;
    int32_t accumulated = 0;

    print_labelled("sum literal", sum((int16_t[]){1, 2, 3, 4, 5, -100}, 6));
    /* The six elements without a designator are zero, so the sum is 9. */
    print_labelled("sum sized", sum((int16_t[8]){[7] = 8, [0] = 1}, 8));
    print_labelled("dot", dot((int16_t[3]){3, -2, 7}, (const int16_t[]){4, 5, -6}));
    print_labelled("coverage", coverage((struct shape){"ell", {{0, 5}, {5, 3}, {.length = 9}}}));

    /* The literal belongs to the enclosing block, here the body of main, so sp stays valid after
       this statement. The length becomes 21 and 121 is printed. */
    sp = &(struct span){100, 7};
    sp->length *= 3;
    print_labelled("modified", sp->start + sp->length);
    p = (int16_t[]){5, 6, 7};
    p[1] += p[0] * p[2];
    print_labelled("array lvalue", p[1]);

    w = widen((struct span){50, 10}, 5);
    print_int(w.start);
    putchar(' ');
    print_int(w.length);
    putchar('\n');
    /* The inner call gives {44, 22}, and the outer one shrinks that to {46, 18}. */
    w = widen(widen(w, 1), -2);
    print_int(w.start);
    putchar(' ');
    print_int(w.length);
    putchar('\n');

    table[2] += 5;
    print_labelled("static literal", sum(table, 4));

    for (i = 0; i < 4; i++) {
        /* The initializer runs on every pass, so fresh[1] starts at 100 and ends at 100 + i,
           building the digits 0, 1, 2, 3 into 123. If the old value survived, i = 2 would give 103
           instead of 102. */
        int16_t *fresh = (int16_t[2]){(int16_t)i, 100};
        fresh[1] = (int16_t)(fresh[1] + fresh[0]);
        accumulated = accumulated * 10 + (fresh[1] - 100);
    }
    print_labelled("fresh each time", accumulated);

    {
        const char **words = (const char *[]){"compound", "literal", "strings", 0};
        int n = 0;
        /* The closing 0 ends the loop, and looking one entry ahead chooses a newline after the
           last word. */
        while (words[n]) {
            print_str(words[n]);
            putchar(words[n + 1] ? ' ' : '\n');
            n++;
        }
    }
    print_labelled("scalar literal", (int){41} + 1);
    /* Members that are not named, name included, are zero or null; just the start of the second
       span is set. */
    print_labelled("nested", ((struct shape){.spans[1] = {.start = 77}}).spans[1].start);
    return 0;
}
