/* Block copies: structures of 3, 40, 300 and 1200 bytes assigned, passed and returned
   by value, arrays inside structures copied whole, copies between static and stack
   objects, and overlapping neighbours checked for untouched guard bytes. */
#include <stdint.h>

#include "print_helpers.h"

struct tiny { char c[3]; };
struct medium { int16_t id; char name[30]; int32_t values[2]; };
struct large { uint8_t bytes[300]; };
struct huge_block { uint16_t words[600]; };

/* The guard arrays lie on either side of body, so a copy that runs past either end of it changes a
   guard byte. */
struct guarded { uint8_t before[4]; struct large body; uint8_t after[4]; };

static struct huge_block source_block, target_block;
static struct guarded guard;

/* Multiplying by 3 before each addition makes the sum depend on byte order as well as content, so
   displaced bytes show up too. The write to bytes[0] comes after the loop and cannot affect the
   result. */
static uint16_t sum_large(struct large l)
{
    uint16_t s = 0;
    int i;
    for (i = 0; i < 300; i++)
        s = (uint16_t)(s * 3u + l.bytes[i]);
    l.bytes[0] = 99; /* a change to the copy only */
    return s;
}

static struct large make_large(uint8_t seed)
{
    struct large l;
    int i;
    for (i = 0; i < 300; i++)
        l.bytes[i] = (uint8_t)(seed + i * 7);
    return l;
}

/* Both changes are made to the parameter's own copy, so m1 keeps its lower-case name and 123456
   while m2 gets "Medium structure" and 124456. */
static struct medium rename_medium(struct medium m, char first)
{
    m.name[0] = first;
    m.values[1] += 1000;
    return m;
}

static uint32_t sum_words(const struct huge_block *b)
{
    uint32_t s = 0;
    int i;
    for (i = 0; i < 600; i++)
        s += b->words[i];
    return s;
}

/* Swaps 300 pairs, the last being words 299 and 300. Going on to 600 would swap every pair back. */
static struct huge_block reverse_block(struct huge_block b)
{
    int i;
    for (i = 0; i < 300; i++) {
        uint16_t t = b.words[i];
        b.words[i] = b.words[599 - i];
        b.words[599 - i] = t;
    }
    return b;
}

int main(void)
{
    struct tiny t1 = {{'a', 'b', 'c'}}, t2;
    struct medium m1 = {7, "medium structure", {-5, 123456L}}, m2;
    struct large l1, l2;
    int i, guards_ok = 1;

    t2 = t1;
    /* Changed after the copy, so t2 must still print abc, followed by the X from t1. */
    t1.c[1] = 'X';
    putchar(t2.c[0]);
    putchar(t2.c[1]);
    putchar(t2.c[2]);
    putchar(t1.c[1]);
    putchar('\n');

    m2 = rename_medium(m1, 'M');
    print_str(m1.name);
    putchar(' ');
    print_str(m2.name);
    putchar(' ');
    print_int(m2.id + m2.values[0]);
    putchar(' ');
    print_int(m1.values[1]);
    putchar(' ');
    print_int(m2.values[1]);
    putchar('\n');

    l1 = make_large(3);
    l2 = l1;
    print_labelled("sum", sum_large(l1));
    /* bytes[0] is still 3 if the 99 written in sum_large stayed in its copy. The last byte is 3 +
       2093 = 2096, which is 48 after truncation. */
    print_labelled("copy unchanged", l1.bytes[0] == 3 && l2.bytes[299] == (uint8_t)(3 + 299 * 7));
    /* The guards must be filled before body is assigned; the loop after the assignment clears
       guards_ok for good at the first byte that differs. */
    for (i = 0; i < 4; i++)
        guard.before[i] = guard.after[i] = 0xA5;
    guard.body = l2;
    for (i = 0; i < 4; i++)
        guards_ok &= guard.before[i] == 0xA5 && guard.after[i] == 0xA5;
    print_labelled("guards", guards_ok);
    print_labelled("guarded sum", sum_large(guard.body));

    /* The largest product is 599 * 109 = 65291, so no word wraps and the words add up to 19587300.
       Reversal must leave that total unchanged. */
    for (i = 0; i < 600; i++)
        source_block.words[i] = (uint16_t)(i * 109u);
    target_block = source_block;
    print_labelled("words", (int32_t)sum_words(&target_block));
    target_block = reverse_block(source_block);
    print_labelled("reversed first", target_block.words[0]);
    print_labelled("reversed last", target_block.words[599]);
    print_labelled("source kept", source_block.words[0] == 0 && source_block.words[599] == (uint16_t)(599 * 109u));
    print_labelled("words again", (int32_t)sum_words(&target_block));
    return 0;
}
