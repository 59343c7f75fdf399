/* Function pointers: a table of operations indexed by an opcode, pointers passed as
   callbacks (a generic fold and a comparison for an insertion sort), a function that
   returns a function pointer, pointers in structures, and comparisons of function
   pointers with each other and with a null pointer. */
#include <stdint.h>
#include <stddef.h>

#include "print_helpers.h"

/* Calls functions through tables, parameters, return values and structure members. main runs each
   operation through fold and directly, sorts one list with three comparison functions, looks
   operations up by symbol with choose, and finally applies the commands in order to a single state
   variable. The operations share this signature, so they can be stored in one array and passed to
   fold. */
typedef int32_t (*binary_op)(int32_t, int32_t);

static int32_t add(int32_t a, int32_t b) { return a + b; }
static int32_t sub(int32_t a, int32_t b) { return a - b; }
static int32_t mul(int32_t a, int32_t b) { return a * b; }
/* A zero divisor gives 0 instead of an undefined division. */
static int32_t quot(int32_t a, int32_t b) { return b == 0 ? 0 : a / b; }
static int32_t maximum(int32_t a, int32_t b) { return a > b ? a : b; }

static const binary_op operations[] = {add, sub, mul, quot, maximum};
/* Runs parallel to operations, so both must change together. Its terminating zero ends the search
   in choose. */
static const char operation_names[] = "+-*/M";

/* Combines from the left, with the running result as first operand. Subtraction from 0 gives 0 -
   12 + 5 - 7 - 100000 + 3 = -100011, and an empty array returns start. */
static int32_t fold(const int32_t *values, int count, int32_t start, binary_op op)
{
    int i;
    for (i = 0; i < count; i++)
        start = op(start, values[i]);
    return start;
}

static int ascending(int16_t a, int16_t b) { return a < b; }
static int descending(int16_t a, int16_t b) { return a > b; }
/* Adding 10 before the second % makes negative remainders usable: -7 counts as 3 and -31 as 9. */
static int by_last_digit(int16_t a, int16_t b) { return (a % 10 + 10) % 10 < (b % 10 + 10) % 10; }

/* Sorts in place. before must be false for equal keys; then x stops behind its equals and their
   order is kept, so 13 stays ahead of -7 in the sort by last digit. */
static void insertion_sort(int16_t *v, int n, int (*before)(int16_t, int16_t))
{
    int i, j;
    for (i = 1; i < n; i++) {
        int16_t x = v[i];
        /* j > 0 is tested first, so v[-1] is not read. */
        for (j = i; j > 0 && before(x, v[j - 1]); j--)
            v[j] = v[j - 1];
        v[j] = x;
    }
}

/* Returns a null pointer for an unknown symbol, so a caller must know the symbol or test the
   result before calling it. */
static binary_op choose(char symbol)
{
    int i;
    for (i = 0; operation_names[i]; i++)
        if (operation_names[i] == symbol)
            return operations[i];
    return 0;
}

struct command {
    const char *name;
    void (*run)(int16_t *state);
};

static void increment(int16_t *state) { ++*state; }
static void twice(int16_t *state) { *state = (int16_t)(*state * 2); }
static void negate(int16_t *state) { *state = (int16_t)-*state; }

static const struct command commands[] = {
    {"inc", increment}, {"dbl", twice}, {"neg", negate}, {"inc", increment}, {"dbl", twice},
};

static void print_values(const int16_t *v, int n)
{
    int i;
    for (i = 0; i < n; i++) {
        putchar(' ');
        print_int(v[i]);
    }
    putchar('\n');
}

int main(void)
{
    static const int32_t values[] = {12, -5, 7, 100000L, -3};
    int16_t list[] = {42, -7, 19, 0, -31, 256, 5, 13};
    int16_t state = 3;
    unsigned i;
    int32_t (*op)(int32_t, int32_t);
    /* Points to a constant function pointer, because commands is const. */
    void (*const *runner)(int16_t *);

    for (i = 0; i < sizeof operations / sizeof operations[0]; i++) {
        putchar(operation_names[i]);
        putchar(' ');
        /* Multiplication has to start from 1, as 0 would make the product 0. */
        print_int(fold(values, 5, i == 2 ? 1 : 0, operations[i]));
        putchar(' ');
        print_int((*operations[i])(-20, 6));
        putchar('\n');
    }
    insertion_sort(list, 8, ascending);
    print_values(list, 8);
    insertion_sort(list, 8, descending);
    print_values(list, 8);
    insertion_sort(list, 8, by_last_digit);
    print_values(list, 8);

    op = choose('*');
    print_labelled("chosen *", op(1234, 5678));
    print_labelled("choose ? is null", choose('?') == NULL);
    print_labelled("same function", choose('+') == add);
    print_labelled("different", choose('+') == operations[1]);
    /* The inner call gives 5 - 9 = -4, and the maximum of -4 and -8 is -4. */
    print_labelled("via call", choose('M')(choose('-')(5, 9), -8));

    /* state carries over between commands: 3 becomes 4, 8, -8, -7 and -14. */
    for (i = 0; i < sizeof commands / sizeof commands[0]; i++) {
        runner = &commands[i].run;
        (*runner)(&state);
        print_str(commands[i].name);
        putchar('=');
        print_int(state);
        putchar(' ');
    }
    putchar('\n');
    return 0;
}
