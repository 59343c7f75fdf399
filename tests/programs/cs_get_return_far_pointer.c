/* A 4-byte function result stored through a pointer that lies more than 255 bytes
   up the stack: fetching the pointer through X lost the upper half of the result,
   which arrives in X (reduced from csmith programs, seeds 413 and 1882). */
#include <stdio.h>
#include <stdint.h>

static int32_t g_target;
static int32_t *g_ptr = &g_target;
static int32_t **g_pp = &g_ptr;

static uint32_t value(uint32_t x) { return x * 0x10001u + 0x12340000u; }

static void store(void) {
    int32_t a[4], b[4], c[4], d[4], e[4], f[4], g[4], h[4];
    int32_t i2[4], j2[4], k2[4], l2[4], m2[4], n2[4], o2[4], p2[4];
    int i;
    for (i = 0; i < 4; i++)
        a[i] = b[i] = c[i] = d[i] = e[i] = f[i] = g[i] = h[i] = i2[i] = j2[i] = k2[i] = l2[i] =
            m2[i] = n2[i] = o2[i] = p2[i] = i;
    **g_pp = 1;
    **g_pp = value(a[1] + b[1] + c[1] + d[1] + e[1] + f[1] + g[1] + h[1] + i2[1] + j2[1] + k2[1] +
                   l2[1] + m2[1] + n2[1] + o2[1] + p2[1]);
}

int main(void) {
    store();
    printf("%08lX\n", (unsigned long)g_target);
    return 0;
}
