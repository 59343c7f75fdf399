/* Tests of long and long long values against constant masks, every bit
   position and masks that span several words: each function records every
   bit of its argument from a test of x & mask, in one of the forms a test
   takes (if, !=, ==, ?:, &&), and the record is checked against the bits
   taken out by shifts. With LONG_LONG defined the long long forms run
   instead, unsigned (cg_longtest_masks64.c) or signed (LONG_LONG 2,
   cg_longtest_masks64s.c), apart so that each program fits one bank. */
#include <stdio.h>
#include <string.h>

typedef unsigned long ul;
typedef unsigned long long ull;

/* Volatile, so the right side of && in AND_ has to be read at run time and cannot be folded into
   the mask test. */
static volatile int yes = 1;
static int failures;
/* Shared between the form functions, which write one entry per bit, and bits_match, which compares
   the entries and clears them for the next form. */
static unsigned char bits[64];

#define BITS32(F) F(0) F(1) F(2) F(3) F(4) F(5) F(6) F(7) F(8) F(9) F(10) F(11) F(12) F(13) F(14) F(15) F(16) F(17) F(18) F(19) F(20) F(21) F(22) F(23) F(24) F(25) F(26) F(27) F(28) F(29) F(30) F(31)
#define BITS64(F) BITS32(F) F(32) F(33) F(34) F(35) F(36) F(37) F(38) F(39) F(40) F(41) F(42) F(43) F(44) F(45) F(46) F(47) F(48) F(49) F(50) F(51) F(52) F(53) F(54) F(55) F(56) F(57) F(58) F(59) F(60) F(61) F(62) F(63)

/* Writes only ones, so a clear bit is recorded correctly only if its entry was zero beforehand;
   the other forms store both outcomes. */
#define IF_(n) if (x & M(n)) bits[n] = 1;
#define NE_(n) bits[n] = (x & M(n)) != 0;
#define EQ_(n) if ((x & M(n)) == 0) bits[n] = 0; else bits[n] = 1;
#define COND_(n) bits[n] = (x & M(n)) ? 1 : 0;
#define AND_(n) bits[n] = (x & M(n)) && yes;

/* M is not a parameter: it is expanded where FORMS is used, so it must be defined for type T at
   that point and may be redefined afterwards. */
#define FORMS(NAME, T, BITS)                                                   \
    static void NAME##_if(T x) { BITS(IF_) }                                   \
    static void NAME##_ne(T x) { BITS(NE_) }                                   \
    static void NAME##_eq(T x) { BITS(EQ_) }                                   \
    static void NAME##_cond(T x) { BITS(COND_) }                               \
    static void NAME##_and(T x) { BITS(AND_) }

#ifndef LONG_LONG
/* The cast comes before the shift because a plain 1 is an int, which may be too narrow for a shift
   by 31. */
#define M(n) ((ul)1 << (n))
FORMS(ulong, ul, BITS32)
#undef M
#define M(n) ((long)((ul)1 << (n)))
FORMS(slong, long, BITS32)
#undef M
#elif LONG_LONG == 1
#define M(n) ((ull)1 << (n))
FORMS(ullong, ull, BITS64)
#undef M
#else
#define M(n) ((long long)((ull)1 << (n)))
FORMS(sllong, long long, BITS64)
#undef M
#endif

static const ull values[] = {
    0, 1, 0x8000, 0x10000, 0xFFFF, 0xFFFF0000, 0x80000000, 0xFFFFFFFF,
    0x12345678, 0xEDB88320, 0x100000000ULL, 0x8000000000000000ULL,
    0xFFFFFFFFFFFFFFFFULL, 0x0123456789ABCDEFULL, 0xFEDCBA9876543210ULL,
    0x0000FFFF00000000ULL, 0x5555AAAA5555AAAAULL,
};
#define NVALUES (sizeof values / sizeof values[0])

/* A failure is counted and the run goes on. The number printed is the index into values, not the
   value itself. */
static void check(const char *what, unsigned i, int ok) {
    if (!ok) {
        printf("%s wrong for value %u\n", what, i);
        failures++;
    }
}

/* Only the low width bits of v are compared, matching the cast to T in CHECK_FORMS: 0x100000000
   with width 32 expects 32 zeros. The loop has no early exit, so the record is cleared even after
   a mismatch. */
static int bits_match(ull v, int width) {
    int n, ok = 1;
    for (n = 0; n < width; n++)
        ok &= bits[n] == (unsigned char)((v >> n) & 1);
    memset(bits, 0, sizeof bits);
    return ok;
}

/* Uses i and v of the calling scope. Each form must be checked before the next one runs, since all
   of them write the same record. It expands to several statements, so it needs a braced body. */
#define CHECK_FORMS(NAME, T, WIDTH)                                            \
    NAME##_if((T)v); check(#NAME " if", i, bits_match(v, WIDTH));              \
    NAME##_ne((T)v); check(#NAME " !=", i, bits_match(v, WIDTH));              \
    NAME##_eq((T)v); check(#NAME " ==", i, bits_match(v, WIDTH));              \
    NAME##_cond((T)v); check(#NAME " ?:", i, bits_match(v, WIDTH));            \
    NAME##_and((T)v); check(#NAME " &&", i, bits_match(v, WIDTH))

/* Masks over several words, and unsigned int masks widened to long. */
static volatile ull vmask;

/* Reading the mask back from a volatile keeps it from being a constant here, so this result comes
   from a general 64-bit AND to compare the constant-mask tests with. */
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
    /* An unsigned mask widens with zeros. For 0xFFFF0000 both sides give 0, while a sign-extended
       0xFFFF8000 would give 1 on the left. */
    check("long 0x8000u", i, ((s & 0x8000u) != 0) == ref((ul)s, 0x8000));
    check("long 0xFFFFu", i, ((s & 0xFFFFu) == 0) == !ref((ul)s, 0xFFFF));
    check("long -2", i, ((s & -2L) != 0) == ref((ul)s, 0xFFFFFFFE));
    check("ull 0x100000001", i, ((v & 0x100000001ULL) != 0) == ref(v, 0x100000001ULL));
    check("ull 0xFFFF00000000", i, ((v & 0xFFFF00000000ULL) == 0) == !ref(v, 0xFFFF00000000ULL));
    /* The mask has bits only at the two ends: 1 is caught by the lowest word alone and
       0x8000000000000000 by the highest alone. */
    check("ull 0x8000000000000001", i, (v & 0x8000000000000001ULL ? 1 : 0) == ref(v, 0x8000000000000001ULL));
    check("ll 0x7FFF", i, ((ll & 0x7FFF) && yes) == ref(v, 0x7FFF));
    check("ll 0xFFFFu", i, ((ll & 0xFFFFu) != 0) == ref(v, 0xFFFF));
    check("ll 0x00FF00FF00FF00FF", i, ((ll & 0x00FF00FF00FF00FFLL) == 0) == !ref(v, 0x00FF00FF00FF00FFULL));
}

int main(void) {
    unsigned i;
    for (i = 0; i < NVALUES; i++) {
        ull v = values[i];
#ifndef LONG_LONG
        CHECK_FORMS(ulong, ul, 32);
        CHECK_FORMS(slong, long, 32);
        /* The long long masks in here run in this build too, which is why v is passed uncut. */
        wide_masks(i, v);
#elif LONG_LONG == 1
        CHECK_FORMS(ullong, ull, 64);
#else
        CHECK_FORMS(sllong, long long, 64);
#endif
    }
    printf("%u values, %d wrong\n", (unsigned)NVALUES, failures);
    return failures != 0;
}
