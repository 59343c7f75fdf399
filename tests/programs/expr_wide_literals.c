/* Wide character constants and wide string literals hold whole wchar_t
   values (16 bits): L'\400' is 256 in expressions as in #if, L"\x1234" keeps
   0x1234, sizeof(L"ab") is three wchar_t, and static and automatic arrays
   initialized from wide strings get every character. */
#include <stddef.h>
#include <stdio.h>

static int failures;

/* A mismatch is printed and counted but does not stop the run, so one pass reports every failing
   case. */
static void check(const char *what, long got, long want)
{
    if (got != want) {
        printf("FAIL %s: %lx, expected %lx\n", what, got, want);
        failures++;
    }
}

/* n must count the terminating zero for it to be compared too; the expected values are unsigned so
   that 0xbeef or 0xfffe is not sign-extended. */
static void check_string(const char *what, const wchar_t *got, const unsigned *want, int n)
{
    int i;
    for (i = 0; i < n; i++)
        if (got[i] != want[i]) {
            printf("FAIL %s[%d]: %x, expected %x\n", what, i, got[i], want[i]);
            failures++;
        }
}

#if L'\400' != 256 || L'\xffff' != 0xffff
#error wide constants in #if
#endif

/* The z ends the hex escape, and an octal escape takes at most three digits, so this is four
   characters plus the terminator. */
static const wchar_t table[] = L"\x1234z\400\u20ac";
wchar_t padded[6] = L"ab";
const wchar_t *pointer = L"\xbeef!";
static const unsigned table_want[] = {0x1234, 'z', 0x100, 0x20ac, 0};

static int kind(wchar_t c)
{
    switch (c) {
    case L'\x100': return 1;
    case L'\u20ac': return 2;
    case L'a': return 3;
    default: return 0;
    }
}

int main(void)
{
    wchar_t automatic[] = L"\xfffe" L"q\1";
    /* Element i is (i + 1) * 0x101, so i = 9 gives 0x0a0a; the terminator is element 12. */
    wchar_t long_one[] = L"\x0101\x0202\x0303\x0404\x0505\x0606\x0707\x0808\x0909\x0a0a\x0b0b\x0c0c";
    static wchar_t local_static[] = L"\x7fff\x8000";
    /* One wide piece makes the whole joined literal wide. The "c" stays a separate piece because
       \x100c would be read as a single escape. */
    const wchar_t *mixed = "ab" L"\x100" "c";
    static const unsigned automatic_want[] = {0xfffe, 'q', 1, 0};
    static const unsigned padded_want[] = {'a', 'b', 0, 0, 0, 0};
    static const unsigned mixed_want[] = {'a', 'b', 0x100, 'c', 0};
    static const unsigned pointer_want[] = {0xbeef, '!', 0};
    int i;

    check("L'\\400'", L'\400', 256);
    check("L'\\x1234'", L'\x1234', 0x1234);
    check("L'\\377'", L'\377', 255);
    check("L'\\u00e9'", L'\u00e9', 0xe9);
    /* Octal 400 is 0x100, whose low byte is 0. */
    check("'\\400' stays a byte", '\400', 0);
    check("sizeof L'a'", (long)sizeof L'a', (long)sizeof(wchar_t));
    /* Unsigned, the difference wraps to 0xffff; signed, it would be -1 and the test would give 0. */
    check("L'a' is unsigned", L'a' - L'b' > 0, 1);
    check("sizeof L\"ab\"", (long)sizeof L"ab", 3 * (long)sizeof(wchar_t));
    check("sizeof table", (long)sizeof table, 5 * (long)sizeof(wchar_t));
    check("sizeof mixed", (long)sizeof("ab" L"\x100" "c"), 5 * (long)sizeof(wchar_t));
    check("sizeof automatic", (long)sizeof automatic, 4 * (long)sizeof(wchar_t));
    check("element of a literal", L"\x1234\x5678"[1], 0x5678);
    check_string("table", table, table_want, 5);
    check_string("padded", padded, padded_want, 6);
    check_string("pointer", pointer, pointer_want, 3);
    check_string("automatic", automatic, automatic_want, 4);
    check_string("mixed", mixed, mixed_want, 5);
    for (i = 0; i < 12; i++)
        check("long_one", long_one[i], (i + 1) * 0x101);
    check("long_one end", long_one[12], 0);
    /* 0x7fff + 1 is done in unsigned int, so it reaches 0x8000 without signed overflow. */
    check("local_static", local_static[0] + 1, local_static[1]);
    /* table[2] was written in octal, the case label in hex; both are 256. */
    check("case 1", kind(table[2]), 1);
    check("case 2", kind(table[3]), 2);
    check("case 3", kind(L'a'), 3);
    /* With no failures the format has no conversion, and printf ignores the extra argument. */
    printf(failures ? "%d failures\n" : "ok\n", failures);
    return failures != 0;
}
