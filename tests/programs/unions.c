/* Unions: viewing a 32-bit word as bytes and halves (both machines are little-endian),
   a tagged union of several value kinds summed by an interpreter loop, unions passed and
   returned by value, designated union initializers and, on the target, the bytes of a
   float in the default floating format. */
#include <stdint.h>

#include "print_helpers.h"

/* Reads the same storage through members of different types and prints what each sees. main
   changes single bytes and halves of a word and reverses it with byte_swap, then passes tagged
   values to weight, which uses kind to choose the member to read. The expected output relies on
   the low byte being stored first: 0x89ABCDEF has half[0] = 0xCDEF and byte[0] = 0xEF. */
union word {
    uint32_t whole;
    uint16_t half[2];
    uint8_t byte[4];
};

enum kind { K_INT, K_LONG, K_TEXT, K_PAIR };

/* kind records which member of as was stored, and whoever fills in a value has to keep the two in
   step, because weight follows kind without a check. */
struct value {
    enum kind kind;
    union {
        int16_t i;
        int32_t l;
        const char *text;
        struct { int8_t a, b; } pair;
    } as;
};

/* Division truncates towards zero, so -99999 weighs -99; text weighs its length, 11 for "eleven
   char". The pair -12 and 11 is multiplied as int and gives -132. */
static int32_t weight(struct value v)
{
    switch (v.kind) {
    case K_INT: return v.as.i;
    case K_LONG: return v.as.l / 1000;
    case K_TEXT: {
        int32_t n = 0;
        while (v.as.text[n])
            n++;
        return n;
    }
    case K_PAIR: return v.as.pair.a * v.as.pair.b;
    }
    return 0;
}

/* The bytes go into a separate r because writing them back into w would overwrite some before they
   are read. Applying it twice restores the word. */
static union word byte_swap(union word w)
{
    union word r;
    r.byte[0] = w.byte[3];
    r.byte[1] = w.byte[2];
    r.byte[2] = w.byte[1];
    r.byte[3] = w.byte[0];
    return r;
}

int main(void)
{
    static const struct value values[] = {
        {K_INT, {.i = -300}}, {K_LONG, {.l = 1234567L}}, {K_TEXT, {.text = "eleven char"}},
        {K_PAIR, {.pair = {-12, 11}}}, {K_INT, {.i = 32000}}, {K_LONG, {.l = -99999L}},
    };
    union word w = {0x89ABCDEFUL};
    union word swapped;
    int32_t total = 0;
    unsigned i;

    print_hex(w.half[0], 4);
    putchar(' ');
    print_hex(w.half[1], 4);
    for (i = 0; i < 4; i++) {
        putchar(' ');
        print_hex(w.byte[i], 2);
    }
    putchar('\n');
    /* Clears bits 8 to 15, and the next line inverts the upper half: 0x89ABCDEF becomes 0x89AB00EF
       and then 0x765400EF. */
    w.byte[1] = 0x00;
    w.half[1] ^= 0xFFFF;
    print_hex(w.whole, 8);
    putchar(' ');
    swapped = byte_swap(w);
    print_hex(swapped.whole, 8);
    putchar(' ');
    print_hex(byte_swap(swapped).whole, 8);
    putchar('\n');

    for (i = 0; i < sizeof values / sizeof values[0]; i++) {
        int32_t x = weight(values[i]);
        print_int(x);
        putchar(' ');
        total += x;
    }
    print_labelled("total", total);

    {
        struct value v;
        v.kind = K_PAIR;
        /* Clears all four bytes first, since the pair covers only the lowest two. 7 and -8 are
           stored as 07 and F8, so the long reads 0xF807, or 63495, and the int16_t reads -2041. */
        v.as.l = 0;
        v.as.pair.a = 7;
        v.as.pair.b = -8;
        print_labelled("pair through long", v.as.l & 0xFFFF);
        v.kind = K_INT;
        print_labelled("pair as int16", v.as.i);
    }

#ifdef __65816__
    {
        /* Storing through f and reading through b shows the bytes in memory order, lowest address
           first. */
        union { float f; uint8_t b[4]; } f;
        static const float samples[] = {1.0f, -1.0f, 0.5f, 3.0f, 0.0f};
        for (i = 0; i < 5; i++) {
            unsigned k;
            f.f = samples[i];
            print_str("T:float");
            for (k = 0; k < 4; k++) {
                putchar(' ');
                print_hex(f.b[k], 2);
            }
            putchar('\n');
        }
        print_labelled("T:sizeof union word", (int32_t)sizeof(union word));
        /* This size depends on the widths of the enum and of the pointer in the union. */
        print_labelled("T:sizeof struct value", (int32_t)sizeof(struct value));
    }
#endif
    return 0;
}
