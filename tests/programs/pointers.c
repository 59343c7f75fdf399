/* Pointer arithmetic: stepping through arrays of several element sizes forwards and
   backwards, pointer differences and comparisons, pointers to pointers and to arrays,
   byte views of wider objects (little-endian), void pointers and in-place algorithms
   written with pointers only (reverse, rotate, partition, binary search). */
#include <stdint.h>
#include <stddef.h>

#include "print_helpers.h"

/* Exercises pointer stepping, comparison and conversion on small arrays, printing values that
   depend on each address calculation. The range helpers take half-open ranges, where the end
   pointer lies one past the last element, so an element count is simply the difference of two
   pointers. main passes its local arrays through rotation, reversal and partitioning in place, and
   later steps read the rearranged contents, so their order matters. */
static void reverse(int32_t *first, int32_t *last)
{
    /* last is lowered before each comparison because it starts past the end. The pointers close in
       from both sides, and a middle element stays where it is. */
    while (first < --last) {
        int32_t t = *first;
        *first++ = *last;
        *last = t;
    }
}

static void rotate_left(int32_t *begin, int32_t *middle, int32_t *end)
{
    /* Reversing both parts and then the whole swaps the parts but keeps their inner order: 1 2 3 |
       4..9 becomes 3 2 1 | 9..4, then 4..9 1 2 3. */
    reverse(begin, middle);
    reverse(middle, end);
    reverse(begin, end);
}

static int16_t *partition(int16_t *p, int16_t *end, int16_t pivot)
{
    /* Elements before store are below the pivot, those from store up to p are not. Each smaller
       element is swapped to store, so the order of the others may change: 9 starts first and ends
       last. */
    int16_t *store = p;
    for (; p != end; p++)
        if (*p < pivot) {
            int16_t t = *p;
            *p = *store;
            *store++ = t;
        }
    return store;
}

static const uint16_t *search(const uint16_t *low, const uint16_t *high, uint16_t key)
{
    while (low < high) {
        /* The halfway point is taken from the difference, as two pointers cannot be added. The
           range must be sorted; the result is the first element not below key, or the original
           high if there is none. Key 12 yields index 5, where 13 stands. */
        const uint16_t *mid = low + (high - low) / 2;
        if (*mid < key)
            low = mid + 1;
        else
            high = mid;
    }
    return low;
}

static void print_longs(const int32_t *p, const int32_t *end)
{
    while (p != end) {
        putchar(' ');
        print_int(*p++);
    }
    putchar('\n');
}

static size_t length_of(const char *s)
{
    const char *p = s;
    while (*p)
        p++;
    return (size_t)(p - s);
}

int main(void)
{
    int32_t longs[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    int16_t shorts[10] = {9, -4, 17, 0, 3, 3, -20, 8, 11, 2};
    static const uint16_t sorted[] = {2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37, 40000u, 65535u};
    const char *words[] = {"pointer", "to", "pointer", NULL};
    const char **w;
    int16_t grid[3][4], (*row)[4];
    uint32_t word = 0x11223344UL;
    const unsigned char *bytes = (const unsigned char *)&word;
    void *any;
    int16_t *split, *p;
    int i;

    rotate_left(longs, longs + 3, longs + 9);
    print_longs(longs, longs + 9);
    reverse(longs + 1, longs + 8);
    print_longs(longs, longs + 9);
    print_labelled("distance", (int32_t)(&longs[8] - &longs[2]));
    print_labelled("negative distance", (int32_t)(longs - (longs + 7)));
    print_labelled("ordered", (longs + 2 < longs + 5) + (longs + 5 >= longs + 4) + (&longs[1] > &longs[0]));

    split = partition(shorts, shorts + 10, 3);
    print_labelled("below pivot", (int32_t)(split - shorts));
    /* p runs on into the second loop, so together they check both sides of the split. */
    for (p = shorts; p < split; p++)
        if (*p >= 3)
            print_str("partition broken\n");
    for (; p < shorts + 10; p++)
        if (*p < 3)
            print_str("partition broken\n");

    print_str("search");
    {
        static const uint16_t keys[] = {1, 2, 12, 29, 30, 40000u, 50000u, 65535u};
        for (i = 0; i < 8; i++) {
            putchar(' ');
            print_int((int32_t)(search(sorted, sorted + 14, keys[i]) - sorted));
        }
    }
    putchar('\n');

    /* The NULL at the end of words stops the loop, leaving w - words at 3. */
    for (w = words; *w; w++) {
        print_str(*w);
        putchar('/');
        print_int((int32_t)length_of(*w));
        putchar(' ');
    }
    print_labelled("words", (int32_t)(w - words));

    for (row = grid; row < grid + 3; row++)
        for (i = 0; i < 4; i++)
            (*row)[i] = (int16_t)((row - grid) * 10 + i);
    /* Rows lie one after another, so flat index 7 is row 1, column 3, which holds 13. */
    p = &grid[0][0];
    print_labelled("flat 7", p[7]);
    print_labelled("row step", (int32_t)((char *)(grid + 1) - (char *)grid) / (int32_t)sizeof(int16_t));
    print_labelled("last", *(*(grid + 2) + 3));

    print_str("bytes");
    /* The output 44 33 22 11 shows the lowest byte stored first. */
    for (i = 0; i < 4; i++) {
        putchar(' ');
        print_hex(bytes[i], 2);
    }
    putchar('\n');
    /* After partitioning, elements 4 to 6 are 3, 3 and 17, so the next two lines print 6 and 17. */
    any = &shorts[4];
    print_labelled("via void", *(int16_t *)any + ((int16_t *)any)[1]);
    /* Standard C has no arithmetic on void pointers, so the step of two elements is made in bytes
       through char *. */
    any = (char *)any + sizeof(int16_t) * 2;
    print_labelled("void stepped", *(int16_t *)any);
    print_labelled("null", words[3] == NULL && !words[3]);
    return 0;
}
