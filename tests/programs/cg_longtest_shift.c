/* Shifts of long values by one bit between variables in memory: locals,
   statics, the same variable in place, and members of a union that overlap
   by half, where the order of the word accesses decides the result. */
#include <stdio.h>

static long sl = -0x12345679L;
static unsigned long su = 0x89ABCDEFUL;
static volatile unsigned long vu = 0x80000001UL;

union halves {
    unsigned long whole;
    struct {
        unsigned short pad;
        unsigned long upper;
    } s;
    unsigned short w[3];
};

static void show(const char *what, unsigned long v) {
    printf("%s %08lx\n", what, v);
}

int main(void) {
    unsigned long a = 0xEDB88321UL, b;
    long c = -3, d;
    union halves h;

    b = a >> 1;
    show("ul >> 1", b);
    b = a << 1;
    show("ul << 1", b);
    d = c >> 1;
    show("long >> 1", (unsigned long)d);
    d = c << 1;
    show("long << 1", (unsigned long)d);
    c >>= 1;
    show("long >>= 1", (unsigned long)c);
    c = (c << 1) - 0x7000;
    c >>= 1;
    show("long >>= 1 again", (unsigned long)c);
    a >>= 1;
    show("in place >>=", a);
    a <<= 1;
    show("in place <<=", a);
    sl >>= 1;
    show("static long >>=", (unsigned long)sl);
    su = su << 1;
    show("static ul <<", su);
    vu >>= 1;
    show("volatile >>=", vu);

    h.w[0] = 0x1111;
    h.w[1] = 0x8222;
    h.w[2] = 0x4333;
    h.s.upper = h.whole >> 1;
    printf("upper = whole >> 1: %04x %04x %04x\n", h.w[0], h.w[1], h.w[2]);
    h.whole = h.s.upper << 1;
    printf("whole = upper << 1: %04x %04x %04x\n", h.w[0], h.w[1], h.w[2]);
    h.s.upper = h.whole << 1;
    printf("upper = whole << 1: %04x %04x %04x\n", h.w[0], h.w[1], h.w[2]);
    h.whole = h.s.upper >> 1;
    printf("whole = upper >> 1: %04x %04x %04x\n", h.w[0], h.w[1], h.w[2]);
    return 0;
}
