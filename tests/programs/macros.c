/* The preprocessor end to end: object-like and function-like macros (an argument with
   a side effect runs as often as it is used), stringizing and token pasting, variadic
   macros, an X-macro table that generates an enum, a name table and a function table,
   nested conditional inclusion, #undef and redefinition, __LINE__, and macros that
   expand to other macros. */
#include <stdint.h>
#include <limits.h>

#include "print_helpers.h"

#define SQUARE(x) ((x) * (x))
#define MAX(a, b) ((a) > (b) ? (a) : (b))
#define STRINGIZE(x) #x
#define EXPAND_STRINGIZE(x) STRINGIZE(x)
#define PASTE(a, b) a##b
#define COUNT_ARGS(...) COUNT_ARGS_(__VA_ARGS__, 6, 5, 4, 3, 2, 1, 0)
#define COUNT_ARGS_(a, b, c, d, e, f, n, ...) n
#define SUM3(a, ...) (a + SUM2_(__VA_ARGS__))
#define SUM2_(b, c) (b + c)
#define WIDTH 12
#define AREA (WIDTH * HEIGHT)
#define HEIGHT 5

#define SHAPES(X) \
    X(circle, 0)  \
    X(square, 4)  \
    X(triangle, 3) \
    X(hexagon, 6)

#define AS_ENUM(name, corners) SHAPE_##name,
#define AS_NAME(name, corners) #name,
#define AS_CORNERS(name, corners) corners,
#define AS_FUNCTION(name, corners) static int name##_corners(void) { return corners; }

enum shape { SHAPES(AS_ENUM) SHAPE_COUNT };
static const char *const shape_names[] = {SHAPES(AS_NAME)};
static const int shape_corners[] = {SHAPES(AS_CORNERS)};
SHAPES(AS_FUNCTION)
static int (*const corner_functions[])(void) = {circle_corners, square_corners, triangle_corners, hexagon_corners};

#if defined(WIDTH) && WIDTH * HEIGHT > 50
#define BIG_AREA 1
#elif WIDTH > 100
#define BIG_AREA 2
#else
#define BIG_AREA 0
#endif

#if CHAR_BIT != 8
#error "bytes of 8 bits expected"
#endif

#ifndef UNDEFINED_THING
#define GUARD_SEEN 1
#ifdef GUARD_SEEN
#define NESTED_SEEN 1
#endif
#endif

static int calls;

static int next_value(void)
{
    return ++calls * 10;
}

int main(void)
{
    int i = 3, m;
    int16_t PASTE(var, 1) = 11, PASTE(var, 2) = 22;

    print_labelled("square", SQUARE(i + 1));
    m = MAX(next_value(), 15);
    print_labelled("max", m);
    print_labelled("calls", calls);
    print_str(STRINGIZE(a + b == c) "\n");
    print_str(EXPAND_STRINGIZE(WIDTH) " " STRINGIZE(WIDTH) "\n");
    print_labelled("pasted", var1 + var2);
    print_labelled("args", COUNT_ARGS(x) * 100 + COUNT_ARGS(a, b, c) * 10 + COUNT_ARGS(1, 2, 3, 4, 5, 6));
    print_labelled("sum3", SUM3(1, 20, 300));
    print_labelled("area", AREA);
#undef HEIGHT
#define HEIGHT 7
    print_labelled("area again", AREA);
    print_labelled("big area", BIG_AREA);
    print_labelled("nested", GUARD_SEEN + NESTED_SEEN);
    for (i = 0; i < SHAPE_COUNT; i++) {
        print_str(shape_names[i]);
        putchar(' ');
        print_int(shape_corners[i] + corner_functions[i]() * 10);
        putchar('\n');
    }
    print_labelled("line", __LINE__);
    print_str(__FILE__[0] ? "file named\n" : "no file\n");
    print_labelled("stdc", __STDC__);
    print_labelled("c99", __STDC_VERSION__ >= 199901L);
    return 0;
}
