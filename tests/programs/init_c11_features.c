/* C11 features accepted in the default C99 mode: static assertions at file
   scope, in blocks and among members; generic selections (never evaluating
   their controlling expression); _Alignof and _Alignas; _Noreturn (also under
   the names of stdalign.h and stdnoreturn.h); anonymous structures and unions,
   initialized, designated and accessed through the enclosing object. */
#include <stdalign.h>
#include <stdio.h>
#include <stdlib.h>
#include <stdnoreturn.h>

_Static_assert(sizeof(int) == 2, "int has 16 bits");
_Static_assert(sizeof(long) == 4);

/* The three char types are distinct and need separate entries. A const object matches its
   unqualified type, so ci selects int. */
#define KIND(x) _Generic((x), char: "char", signed char: "signed char", unsigned char: "unsigned char", \
    short: "short", int: "int", unsigned: "unsigned", long: "long", unsigned long: "unsigned long", \
    char *: "char *", const char *: "const char *", struct shape: "struct shape", default: "other")

/* A kind of 0 means width and height are in use; area treats any other kind as a radius. */
struct shape {
    int kind;
    union {
        struct { int width, height; };
        struct { int radius; };
        long bits;
    };
    _Static_assert(sizeof(long) >= sizeof(int) * 2, "two ints fit in a long");
    char tag;
};

_Alignas(int) char aligned_chars[4] = "abc";
_Alignas(1) static int one = 1;
/* An alignment of zero has no effect, so the variable keeps the natural alignment of int. */
_Alignas(0) static int zero_alignment = 2;

alignas(short) static char more[2] = "m";

_Noreturn static void stop(int status);

noreturn static void stop(int status)
{
    printf("stopping with %d\n", status);
    exit(status);
}

static int area(const struct shape *s)
{
    return s->kind == 0 ? s->width * s->height : 3 * s->radius * s->radius;
}

int main(void)
{
    /* The inner braces open the anonymous union and then its first structure, which holds width
       and height. */
    struct shape box = { 0, { { 4, 5 } }, 'b' };
    struct shape disc = { .kind = 1, .radius = 2, .tag = 'd' };
    /* Without inner braces 6 and 7 still fill the union's first structure, and 'e' moves on to
       tag. */
    struct shape elided = { 0, 6, 7, 'e' };
    char c = 'x';
    signed char sc = 1;
    unsigned char uc = 2;
    const int ci = 3;
    short sh = 4;
    int evaluated = 0;
    const char *text = "t";
    char buffer[2];
    /* The sum is kind, the four-byte union and tag, so it holds only without padding. */
    _Static_assert(sizeof box == 2 + 4 + 1, "the layout of struct shape");
    printf("%s, %s, %s, %s, %s\n", KIND(c), KIND(sc), KIND(uc), KIND(ci), KIND(sh));
    /* c + 1 is promoted to int, and 1.5 is a double, which falls to the default. */
    printf("%s, %s, %s, %s, %s\n", KIND(1u), KIND(2L), KIND(3ul), KIND(c + 1), KIND(1.5));
    /* Arrays decay to pointers here; a string literal has plain char elements, so it selects char
       * and not const char *. */
    printf("%s, %s, %s, %s\n", KIND(buffer), KIND("literal"), KIND(text), KIND(box));
    /* Prints 0, since the increment never runs. */
    printf("not evaluated %d\n", _Generic(evaluated++, int: evaluated, default: -1));
    printf("alignof %d %d %d\n", (int)_Alignof(long), (int)_Alignof(struct shape), (int)sizeof(_Alignof(char)));
    printf("aligned %s %d %d %s %d\n", aligned_chars, one, zero_alignment, more, (int)alignof(int));
    printf("box %d %d %d %c\n", box.width, box.height, area(&box), box.tag);
    printf("disc %d %d %c\n", disc.radius, area(&disc), disc.tag);
    printf("elided %d %d %c\n", elided.width, elided.height, elided.tag);
    box.bits = 0;
    /* radius shares storage with width, while height keeps the zero written through bits, so the
       line shows 9 0. */
    box.radius = 9;
    printf("union %d %d\n", box.width, box.height);
    stop(0);
}
