/* Conversions whose result is used once, at the last use of a temporary:
   between char, short, int, long and their unsigned forms, through
   pointers and in narrow operations that are carried out in int. */
#include <stdio.h>

/* Each helper performs one narrowing, widening or narrow operation and returns it straight to
   main, which prints it, so a wrong extension or truncation changes the output. The helpers share
   no state and can be called in any order. */
static short sdiv(short a, short b) { return (short)(a / b); }
static short smod(short *p, short *q) { return (short)(*p % *q); }
static unsigned short ushr(unsigned short u, int k) { return (unsigned short)(u >> k); }
static signed char cmul(signed char a, signed char b) { return (signed char)(a * b); }
/* With c = -1 and *d = 200 the cast gives 255, the int sum is 455, and the return keeps 455 - 256
   = 199. */
static unsigned char ucadd(signed char c, const unsigned char *d) { return (unsigned char)((unsigned char)c + *d); }
static int widen(signed char c) { return c; }
static unsigned uwiden(unsigned char c) { return c; }
static long lwiden(short s) { return s; }
static unsigned long ulwiden(unsigned short s) { return s; }
static int narrow(long l) { return (int)l; }
/* Keeps the low byte and rereads it as signed: 0x1FF gives -1, -129 gives 127. */
static signed char cnarrow(long l) { return (signed char)l; }
static unsigned sign_swap(int i) { return (unsigned)i + 1u; }
static int ptr_diff(const char *a, const char *b) { return (int)(b - a); }

struct mix {
    signed char c;
    unsigned char uc;
    short s;
    long l;
};

static long mixed(const struct mix *m)
{
    int a = m->c;
    /* Zero-extended, unlike its signed neighbours: 70000 - 5 + 250 - 1000 = 69245. */
    unsigned b = m->uc;
    long c = m->s;
    return m->l + a + (long)b + c;
}

int main(void)
{
    short x = -300, y = 7;
    unsigned char d = 200;
    char text[10];
    struct mix m;
    long total = 0;
    int i;

    printf("sdiv %d %d\n", sdiv(x, y), sdiv(32767, -1));
    printf("smod %d\n", smod(&x, &y));
    printf("ushr %u\n", ushr(0xF00Fu, 4));
    printf("cmul %d %d\n", cmul(-7, 9), cmul(16, 16));
    printf("ucadd %d\n", ucadd(-1, &d));
    printf("widen %d %u %ld %lu\n", widen(-128), uwiden(255), lwiden(-32768), ulwiden(65535u));
    printf("narrow %d %d %d\n", narrow(0x12345678L), cnarrow(0x1FFL), cnarrow(-129L));
    printf("swap %u\n", sign_swap(-1));
    /* Only addresses are used, so text needs no contents. */
    printf("diff %d\n", ptr_diff(text, text + 7));
    m.c = -5;
    m.uc = 250;
    m.s = -1000;
    m.l = 70000L;
    printf("mixed %ld\n", mixed(&m));
    for (i = -3; i < 4; i++) {
        /* Wraps at both ends (-150 becomes 106), which keeps c * 300 within 31800, inside a 16-bit
           short. */
        signed char c = (signed char)(i * 50);
        short s = (short)(c * 300);
        /* The s terms cancel over the symmetric range, leaving the unsigned bytes, which add up to
           768. */
        total += (long)s + (unsigned char)c;
    }
    printf("total %ld\n", total);
    return 0;
}
