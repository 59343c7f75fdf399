/* The C11 keywords and anonymous members in C11 mode: no messages. */
_Static_assert(sizeof(int) == 2, "int has 16 bits");
_Static_assert(1);
struct shape {
    int kind;
    /* Width and height, two 16-bit ints, overlay the same 32 bits as the long. */
    union { struct { int width, height; }; long bits; };
    _Static_assert(sizeof(long) == 4, "long has 32 bits");
};
_Alignas(int) char chars[4];
/* The operand may be any integer constant expression; this one folds to 1. */
_Alignas(8 / 8) int one;
_Noreturn void stop(int status);
unsigned alignment = _Alignof(struct shape);
/* 1L has type long, so selected becomes 2. */
int selected = _Generic(1L, int: 1, long: 2, default: 3);
int f(struct shape *s)
{
    _Static_assert(_Generic('a', int: 1, default: 0), "character constants are int");
    return s->width + s->height + (int)s->bits;
}
