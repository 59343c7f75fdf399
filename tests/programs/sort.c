/* Sorting: quicksort (median of three), top-down merge sort, heapsort and shell sort on
   the same pseudo-random 16- and 32-bit data, each result checked for order and checksum.
   sort_tiny, sort_huge, sort_o2 and sort_sc build this file with other options. */
#include <stdint.h>

#include "print_helpers.h"

/* main fills data and wide from one generator, and each 16-bit sort then orders work in place.
   report prints what a sort left in work and ends with reset, so the next sort starts from the
   same unsorted values. heap_sort alone uses wide, which is not restored and is checked in main
   itself. */
#define COUNT 300

static int16_t data[COUNT], work[COUNT], scratch[COUNT];
static int32_t wide[COUNT];

static void swap(int16_t *a, int16_t *b)
{
    int16_t t = *a;
    *a = *b;
    *b = t;
}

static void quick_sort(int16_t *v, int low, int high)
{
    while (low < high) {
        int mid = low + (high - low) / 2, i = low, j = high;
        int16_t pivot;
        /* Afterwards v[low] <= v[mid] <= v[high], so both scans below meet a value that stops them
           and need no bounds check. */
        if (v[mid] < v[low]) swap(&v[mid], &v[low]);
        if (v[high] < v[low]) swap(&v[high], &v[low]);
        if (v[high] < v[mid]) swap(&v[high], &v[mid]);
        pivot = v[mid];
        while (i <= j) {
            while (v[i] < pivot) i++;
            while (v[j] > pivot) j--;
            if (i <= j) swap(&v[i++], &v[j--]);
        }
        /* recurse into the smaller part, loop on the larger */
        if (j - low < high - i) {
            quick_sort(v, low, j);
            low = i;
        } else {
            quick_sort(v, i, high);
            high = j;
        }
    }
}

static void merge_sort(int16_t *v, int n)
{
    int half = n / 2, i = 0, j, k = 0;
    if (n < 2)
        return;
    /* Both halves are sorted and copied back to v before this level writes scratch, so one buffer
       of at least n elements serves every level. */
    merge_sort(v, half);
    merge_sort(v + half, n - half);
    j = half;
    /* On a tie the left element goes first, so equal values keep their order. */
    while (i < half && j < n)
        scratch[k++] = v[j] < v[i] ? v[j++] : v[i++];
    while (i < half)
        scratch[k++] = v[i++];
    while (j < n)
        scratch[k++] = v[j++];
    for (i = 0; i < n; i++)
        v[i] = scratch[i];
}

/* Restores the heap below root; end is the last valid index, not a length. */
static void sift_down(int32_t *v, int root, int end)
{
    for (;;) {
        int child = 2 * root + 1;
        int32_t t;
        if (child > end)
            return;
        if (child + 1 <= end && v[child] < v[child + 1])
            child++;
        if (v[root] >= v[child])
            return;
        t = v[root];
        v[root] = v[child];
        v[child] = t;
        root = child;
    }
}

static void heap_sort(int32_t *v, int n)
{
    int i;
    /* n / 2 - 1 is the last node with a child: for 300 it is 149, whose only child is 299. */
    for (i = n / 2 - 1; i >= 0; i--)
        sift_down(v, i, n - 1);
    for (i = n - 1; i > 0; i--) {
        int32_t t = v[0];
        v[0] = v[i];
        v[i] = t;
        sift_down(v, 0, i - 1);
    }
}

static void shell_sort(int16_t *v, int n)
{
    /* The last gap has to be 1: that pass is a plain insertion sort and guarantees the order
       whatever the earlier passes did. */
    static const int gaps[] = {132, 57, 23, 10, 4, 1};
    unsigned g;
    for (g = 0; g < sizeof gaps / sizeof gaps[0]; g++) {
        int gap = gaps[g], i, j;
        for (i = gap; i < n; i++) {
            int16_t x = v[i];
            for (j = i; j >= gap && v[j - gap] > x; j -= gap)
                v[j] = v[j - gap];
            v[j] = x;
        }
    }
}

static void reset(void)
{
    int i;
    for (i = 0; i < COUNT; i++)
        work[i] = data[i];
}

/* prints the state of work and restores the unsorted data */
static void report(const char *name)
{
    int i, ordered = 1;
    uint16_t sum = 0, xor_all = 0;
    for (i = 0; i < COUNT; i++) {
        if (i > 0 && work[i - 1] > work[i])
            ordered = 0;
        /* Sum and xor do not depend on order, so a sort that only permutes work prints the same
           two values as the unsorted line. */
        sum = (uint16_t)(sum + (uint16_t)work[i]);
        xor_all ^= (uint16_t)work[i];
    }
    print_str(name);
    print_str(ordered ? " ordered " : " NOT ordered ");
    for (i = 0; i < 3; i++) {
        print_int(work[i * (COUNT - 1) / 2]);
        putchar(' ');
    }
    print_hex(sum, 4);
    print_hex(xor_all, 4);
    putchar('\n');
    reset();
}

int main(void)
{
    uint32_t state = 12345;
    int i, heap_ordered = 1;

    for (i = 0; i < COUNT; i++) {
        state = state * 1103515245UL + 12345;
        /* The upper half is used because the low bits of such a power-of-two generator repeat
           quickly. */
        data[i] = (int16_t)(uint16_t)(state >> 16);
        wide[i] = (int32_t)(state ^ (state << 7)) / 3;
    }
    reset();
    report("unsorted");
    quick_sort(work, 0, COUNT - 1);
    report("quick");
    merge_sort(work, COUNT);
    report("merge");
    shell_sort(work, COUNT);
    report("shell");

    heap_sort(wide, COUNT);
    for (i = 1; i < COUNT; i++)
        if (wide[i - 1] > wide[i])
            heap_ordered = 0;
    print_str(heap_ordered ? "heap ordered " : "heap NOT ordered ");
    print_int(wide[0]);
    putchar(' ');
    print_int(wide[COUNT - 1]);
    putchar('\n');
    return 0;
}
