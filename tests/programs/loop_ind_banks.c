/* Indexed accesses in loops over objects larger than a bank (the huge
   model, loop_ind_banks.opts): a pointer stepped in place of the indexing
   must carry into the bank exactly where the indexed address does, counting
   up and down across the boundary, with byte, long and structure elements
   and with 32-bit and 16-bit indexes. */
#include <stdint.h>

#include "print_helpers.h"

struct cell {
    uint8_t k;
    int16_t v;
    int32_t w;
};

static uint8_t big[70000];
static int32_t longs[18000];   /* 72000 bytes */
static struct cell cells[10000]; /* 70000 bytes */

static uint32_t sum_bytes(uint32_t from, uint32_t to)
{
    uint32_t i, s = 0;
    for (i = from; i < to; i++)
        s += big[i] * (i & 7);
    return s;
}

int main(void)
{
    uint32_t i, s = 0;
    int32_t j;
    uint16_t u;
    int16_t k;

    for (i = 0; i < 70000; i += 1)
        big[i] = (uint8_t)(i ^ (i >> 9));
    print_labelled("across bank", (int32_t)sum_bytes(65000, 66000));
    print_labelled("from the boundary", (int32_t)sum_bytes(65536, 65600));
    print_labelled("to the boundary", (int32_t)sum_bytes(65400, 65536));

    for (j = 17999; j >= 0; j -= 7)
        longs[j] = j * 3 - 1000;
    for (j = 17999, s = 0; j >= 0; j -= 7)
        s += (uint32_t)longs[j];
    print_labelled("longs down", (int32_t)s);

    for (i = 9000; i < 10000; i++) {
        cells[i].k = (uint8_t)i;
        cells[i].v = (int16_t)(i * 5);
        cells[i].w = (int32_t)i << 8;
    }
    for (i = 9999, s = 0; i >= 9000; i--)
        s += cells[i].k + (uint16_t)cells[i].v + (uint32_t)(cells[i].w >> 4);
    print_labelled("cells", (int32_t)s);

    /* 16-bit counters: the index is widened before the bank is reached */
    for (u = 60000, s = 0; u < 65535; u += 11)
        s += big[u] + big[u + 4000UL];
    print_labelled("unsigned index", (int32_t)s);
    for (k = 32000, s = 0; k > 30000; k -= 3)
        s += (uint32_t)longs[k - 14001] + big[k * 2L];
    print_labelled("int index", (int32_t)s);

    /* a 32-bit counter whose values fit 16 bits, used as the index */
    for (j = 60000, s = 0; j < 65535; j++)
        s += big[j] ^ (uint8_t)j;
    print_labelled("fits 16 bits", (int32_t)s);
    return 0;
}
