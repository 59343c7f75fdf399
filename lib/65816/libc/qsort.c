/* qsort (a heap sort: no recursion, no extra memory, n log n comparisons at worst)
   and bsearch. */
#include <stdlib.h>

typedef int (*compare_function)(const void *, const void *);

static void swap_bytes(unsigned char *a, unsigned char *b, size_t size)
{
    unsigned char t;
    while (size != 0) {
        t = *a;
        *a++ = *b;
        *b++ = t;
        --size;
    }
}

/* Moves element `root` down the heap of the first `count` elements until neither
   child is greater. A node has a child when it lies below count / 2, a test that
   cannot overflow like 2 * root + 1 < count. */
static void sift_down(unsigned char *base, size_t root, size_t count, size_t size,
                      compare_function compare)
{
    size_t child;
    while (root < count / 2) {
        child = 2 * root + 1;
        if (child + 1 < count && compare(base + child * size, base + (child + 1) * size) < 0)
            ++child;
        if (compare(base + root * size, base + child * size) >= 0)
            return;
        swap_bytes(base + root * size, base + child * size, size);
        root = child;
    }
}

void qsort(void *base, size_t count, size_t size, compare_function compare)
{
    unsigned char *elements = base;
    size_t i;
    if (count < 2 || size == 0)
        return;
    for (i = count / 2; i-- > 0;)
        sift_down(elements, i, count, size, compare);
    for (i = count - 1; i > 0; --i) {
        swap_bytes(elements, elements + i * size, size);
        sift_down(elements, 0, i, size, compare);
    }
}

void *bsearch(const void *key, const void *base, size_t count, size_t size,
              compare_function compare)
{
    const unsigned char *elements = base;
    size_t low = 0;
    size_t high = count;
    while (low < high) {
        size_t middle = low + (high - low) / 2;
        const unsigned char *element = elements + middle * size;
        int order = compare(key, element);
        if (order == 0)
            return (void *)element;
        if (order < 0)
            high = middle;
        else
            low = middle + 1;
    }
    return NULL;
}
