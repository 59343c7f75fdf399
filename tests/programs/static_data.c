/* Static and global data: nested aggregates with omitted elements, designated
   initializers for arrays and members, partly initialized arrays (the rest is zero),
   char arrays sized by and exactly filled by string literals, tables of strings,
   pointers to other static objects in initializers, zeroed (bss) data and static locals. */
#include <stdint.h>
#include <stddef.h>

#include "print_helpers.h"

/* Prints statically initialized objects through loops and pointers, so that a wrong initial value
   or offset shows in the output. main reads the tables and the zeroed arrays before it writes to
   any of them, and that order matters: the nonzero count is taken before the last elements are
   set. count_calls then keeps its own state between calls and advances global_counter, which main
   prints afterwards. */
struct planet {
    const char *name;
    uint16_t moons;
    int32_t radius_km;
    struct { int8_t x, y; } position;
};

/* The highest designator, 6, sets the length to 7, although 4 is written after it. Index 5 has no
   initializer, so its name is null and its numbers are 0; main prints "(none)" for it. */
static const struct planet planets[] = {
    {"mercury", 0, 2440L, {1, 2}},
    {"venus", 0, 6052L, {-3, 4}},
    {"earth", 1, 6371L, {5, -6}},
    {.name = "mars", .radius_km = 3390L, .moons = 2, .position = {.y = 9}},
    [6] = {"neptune", 16, 24622L, {7, 7}},
    [4] = {"jupiter", 95, 69911L, {0, 0}},
};

static int16_t grid[3][4] = {{1, 2, 3, 4}, {5, 6}, {7, 8, 9}};
/* Values after a designator continue from it: 51 lands at index 6 and 52 at index 7. */
static int16_t sparse[20] = {[3] = 30, [17] = 170, [5] = 50, 51, 52};
/* The five letters leave no room for a terminator, so this array has to be printed by its size and
   not as a string. */
static char exact[5] = "abcde";
static char sized[] = "sized string";
static char padded[8] = "pad";
static const char *const names[] = {"zero", "one", "two", "three"};
static const char matrix_text[][6] = {"alpha", "beta", "gamma"};
static int32_t zeroed[50];
static uint8_t zero_bytes[300];
static int16_t target_value = 1234;
static int16_t *const pointer_to_value = &target_value;
/* Points into the middle of sparse, so index -3 is valid and reaches sparse[3]; main prints 51 +
   30 = 81. */
static const int16_t *const element_pointer = &sparse[6];
static const struct planet *const last_planet = &planets[sizeof planets / sizeof planets[0] - 1];
int32_t global_counter = 100000L;
uint64_t global_wide = 0x0123456789ABCDEFULL;

/* Calls 1 to 4 return 1 to 4, because history[0] holds 100000. The fifth call wraps to slot 0 and
   stores 100028 there, so it returns 5 + 28 = 33, and the sixth returns 34. */
static int count_calls(void)
{
    static int calls;
    static int32_t history[4] = {-1, -1, -1, -1};
    history[calls % 4] = global_counter;
    global_counter += 7;
    return ++calls + (int)(history[0] - 100000L);
}

int main(void)
{
    unsigned i, j;
    int32_t sum = 0;
    unsigned nonzero = 0;

    for (i = 0; i < sizeof planets / sizeof planets[0]; i++) {
        const struct planet *p = &planets[i];
        print_str(p->name ? p->name : "(none)");
        putchar(' ');
        print_int(p->moons);
        putchar(' ');
        print_int(p->radius_km);
        putchar(' ');
        print_int(p->position.x);
        putchar(',');
        print_int(p->position.y);
        putchar('\n');
    }
    print_str(last_planet->name);
    putchar('\n');

    /* Multiplying by 3 at each step makes the result depend on the position of each element,
       including the zeros that fill the short rows. */
    for (i = 0; i < 3; i++)
        for (j = 0; j < 4; j++)
            sum = sum * 3 + grid[i][j];
    print_labelled("grid", sum);
    sum = 0;
    for (i = 0; i < 20; i++)
        sum += sparse[i] * (int32_t)(i + 1);
    print_labelled("sparse", sum);
    print_labelled("element pointer", *element_pointer + element_pointer[-3]);

    for (i = 0; i < sizeof exact; i++)
        putchar(exact[i]);
    putchar(' ');
    print_str(sized);
    putchar(' ');
    print_int((int32_t)sizeof sized);
    putchar(' ');
    /* The five zero bytes after "pad" are printed as underscores to make them visible. */
    for (i = 0; i < sizeof padded; i++)
        putchar(padded[i] ? padded[i] : '_');
    putchar('\n');
    for (i = 0; i < 4; i++) {
        print_str(names[i]);
        putchar(i < 3 ? ',' : '\n');
    }
    for (i = 0; i < 3; i++) {
        print_str(matrix_text[i]);
        putchar('/');
        /* Index 4 is the last letter of "alpha" and "gamma", 97, but the terminator of "beta", 0. */
        print_int(matrix_text[i][4]);
        putchar(' ');
    }
    putchar('\n');

    for (i = 0; i < 50; i++)
        nonzero += zeroed[i] != 0;
    for (i = 0; i < 300; i++)
        nonzero += zero_bytes[i] != 0;
    print_labelled("nonzero bss", (int32_t)nonzero);
    zeroed[49] = 5;
    zero_bytes[299] = 6;
    print_labelled("bss written", zeroed[49] + zero_bytes[299]);

    *pointer_to_value += 1000;
    print_labelled("through pointer", target_value);
    for (i = 0; i < 6; i++) {
        print_int(count_calls());
        putchar(' ');
    }
    putchar('\n');
    print_labelled("counter", global_counter);
    print_hex((uint32_t)(global_wide >> 32), 8);
    print_hex((uint32_t)global_wide, 8);
    putchar('\n');
    return 0;
}
