/* Tests of long and long long values against constant masks, every bit
   position and masks that span several words: each function rebuilds its
   argument one bit at a time from a test of x & mask, in one of the forms a
   test takes (if, !=, ==, ?:, &&), so a wrong test shows as a wrong bit. */
#include <stdio.h>

typedef unsigned long ul;
typedef unsigned long long ull;

static volatile int yes = 1;
static int failures;

#define BITS32(F) F(0) F(1) F(2) F(3) F(4) F(5) F(6) F(7) F(8) F(9) F(10) F(11) F(12) F(13) F(14) F(15) F(16) F(17) F(18) F(19) F(20) F(21) F(22) F(23) F(24) F(25) F(26) F(27) F(28) F(29) F(30) F(31)
#define BITS64(F) BITS32(F) F(32) F(33) F(34) F(35) F(36) F(37) F(38) F(39) F(40) F(41) F(42) F(43) F(44) F(45) F(46) F(47) F(48) F(49) F(50) F(51) F(52) F(53) F(54) F(55) F(56) F(57) F(58) F(59) F(60) F(61) F(62) F(63)

#define IF_(n) if (x & M(n)) r |= M(n);
#define NE_(n) if ((x & M(n)) != 0) r |= M(n);
#define EQ_(n) if ((x & M(n)) == 0) ; else r |= M(n);
#define COND_(n) r |= (x & M(n)) ? M(n) : 0;
#define AND_(n) if ((x & M(n)) && yes) r |= M(n);

#define FORMS(NAME, T, BITS)                                                   \
    static T NAME##_if(T x) { T r = 0; BITS(IF_) return r; }                   \
    static T NAME##_ne(T x) { T r = 0; BITS(NE_) return r; }                   \
    static T NAME##_eq(T x) { T r = 0; BITS(EQ_) return r; }                   \
    static T NAME##_cond(T x) { T r = 0; BITS(COND_) return r; }               \
    static T NAME##_and(T x) { T r = 0; BITS(AND_) return r; }

#define M(n) ((ul)1 << (n))
FORMS(ulong, ul, BITS32)
#undef M
#define M(n) ((long)((ul)1 << (n)))
FORMS(slong, long, BITS32)
#undef M
#define M(n) ((ull)1 << (n))
FORMS(ullong, ull, BITS64)
#undef M
#define M(n) ((long long)((ull)1 << (n)))
FORMS(sllong, long long, BITS64)
#undef M

static const ull values[] = {
    0, 1, 0x8000, 0x10000, 0xFFFF, 0xFFFF0000, 0x80000000, 0xFFFFFFFF,
    0x12345678, 0xEDB88320, 0x100000000ULL, 0x8000000000000000ULL,
    0xFFFFFFFFFFFFFFFFULL, 0x0123456789ABCDEFULL, 0xFEDCBA9876543210ULL,
    0x0000FFFF00000000ULL, 0x5555AAAA5555AAAAULL,
};
#define NVALUES (sizeof values / sizeof values[0])

static void check(const char *what, unsigned i, int ok) {
    if (!ok) {
        printf("%s wrong for value %u\n", what, i);
        failures++;
    }
}

#define CHECK_FORMS(NAME, T)                                                   \
    check(#NAME " if", i, NAME##_if((T)v) == (T)v);                            \
    check(#NAME " !=", i, NAME##_ne((T)v) == (T)v);                            \
    check(#NAME " ==", i, NAME##_eq((T)v) == (T)v);                            \
    check(#NAME " ?:", i, NAME##_cond((T)v) == (T)v);                          \
    check(#NAME " &&", i, NAME##_and((T)v) == (T)v)

/* Masks over several words, and unsigned int masks widened to long. */
static volatile ull vmask;

static int ref(ull x, ull m) {
    vmask = m;
    return (x & vmask) != 0;
}

static void wide_masks(unsigned i, ull v) {
    ul u = (ul)v;
    long s = (long)v;
    long long ll = (long long)v;
    check("ul 0x10001", i, ((u & 0x10001UL) != 0) == ref(u, 0x10001));
    check("ul 0xFFFF0000", i, (u & 0xFFFF0000UL ? 1 : 0) == ref(u, 0xFFFF0000));
    check("ul 0x8000FFFF", i, ((u & 0x8000FFFFUL) == 0) == !ref(u, 0x8000FFFF));
    check("ul 0xFF00", i, ((u & 0xFF00) && yes) == ref(u, 0xFF00));
    check("long 0x8000u", i, ((s & 0x8000u) != 0) == ref((ul)s, 0x8000));
    check("long 0xFFFFu", i, ((s & 0xFFFFu) == 0) == !ref((ul)s, 0xFFFF));
    check("long -2", i, ((s & -2L) != 0) == ref((ul)s, 0xFFFFFFFE));
    check("ull 0x100000001", i, ((v & 0x100000001ULL) != 0) == ref(v, 0x100000001ULL));
    check("ull 0xFFFF00000000", i, ((v & 0xFFFF00000000ULL) == 0) == !ref(v, 0xFFFF00000000ULL));
    check("ull 0x8000000000000001", i, (v & 0x8000000000000001ULL ? 1 : 0) == ref(v, 0x8000000000000001ULL));
    check("ll 0x7FFF", i, ((ll & 0x7FFF) && yes) == ref(v, 0x7FFF));
    check("ll 0xFFFFu", i, ((ll & 0xFFFFu) != 0) == ref(v, 0xFFFF));
    check("ll 0x00FF00FF00FF00FF", i, ((ll & 0x00FF00FF00FF00FFLL) == 0) == !ref(v, 0x00FF00FF00FF00FFULL));
}

int main(void) {
    unsigned i;
    for (i = 0; i < NVALUES; i++) {
        ull v = values[i];
        CHECK_FORMS(ulong, ul);
        CHECK_FORMS(slong, long);
        CHECK_FORMS(ullong, ull);
        CHECK_FORMS(sllong, long long);
        wide_masks(i, v);
    }
    printf("%u values, %d wrong\n", (unsigned)NVALUES, failures);
    return failures != 0;
}
