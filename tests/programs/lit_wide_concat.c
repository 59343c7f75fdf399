/* Adjacent narrow and wide string literals form one wide literal, whichever
   comes first: in initializers of static and automatic wchar_t arrays (braced
   or not, sized or not), in sizeof and in expressions.  A universal character
   name in a narrow part becomes one whole wide character, its escapes keep
   their byte values. */
#include <stddef.h>
#include <stdio.h>

/* Compares each concatenated literal with a table of expected character codes and its size with an
   expected element count. Both checkers print a line and raise this shared counter instead of
   stopping, so one run reports every mismatch; main turns the total into the exit status. */
static int failures;

/* The caller's n counts the terminating zero too, so a missing or misplaced terminator fails like
   a wrong character. */
static void check_wide(const char *what, const wchar_t *got, const unsigned *want, int n)
{
    int i;
    for (i = 0; i < n; i++)
        if (got[i] != want[i]) {
            printf("FAIL %s[%d]: %x, expected %x\n", what, i, got[i], want[i]);
            failures++;
        }
}

static void check(const char *what, long got, long want)
{
    if (got != want) {
        printf("FAIL %s: %ld, expected %ld\n", what, got, want);
        failures++;
    }
}

wchar_t narrow_first[] = "ab" L"c";
static const wchar_t braced[] = { "x" L"y" "z" };
/* The two characters leave four elements to be zero-filled, and sized_want covers all six. */
wchar_t sized[6] = "p" L"q";
/* Six elements result: 0xe9, 0x20ac, '!', 0xff, octal 101 which is 'A', and the terminator. */
static wchar_t universal[] = "\u00e9\u20ac" L"!" "\xff\101";
static const unsigned narrow_first_want[] = {'a', 'b', 'c', 0};
static const unsigned braced_want[] = {'x', 'y', 'z', 0};
static const unsigned sized_want[] = {'p', 'q', 0, 0, 0, 0};
static const unsigned universal_want[] = {0xe9, 0x20ac, '!', 0xff, 'A', 0};

int main(void)
{
    wchar_t automatic[] = "ab" L"c";
    wchar_t automatic_long[] = "0123456789" "abcdef" L"\x1234";
    static wchar_t local_static[] = "m" L"n";
    const wchar_t *pointer = "\u00e9" L"";
    /* 10 digits, 6 letters, the wide character and the terminator make 18. */
    unsigned automatic_long_want[18];
    int i;

    for (i = 0; i < 10; i++)
        automatic_long_want[i] = '0' + i;
    for (i = 0; i < 6; i++)
        automatic_long_want[10 + i] = 'a' + i;
    automatic_long_want[16] = 0x1234;
    automatic_long_want[17] = 0;

    check("sizeof narrow_first", sizeof narrow_first, 4 * sizeof(wchar_t));
    check("sizeof braced", sizeof braced, 4 * sizeof(wchar_t));
    check("sizeof sized", sizeof sized, 6 * sizeof(wchar_t));
    check("sizeof universal", sizeof universal, 6 * sizeof(wchar_t));
    check("sizeof automatic", sizeof automatic, 4 * sizeof(wchar_t));
    check("sizeof automatic_long", sizeof automatic_long, 18 * sizeof(wchar_t));
    check("sizeof expression", sizeof("ab" L"c"), 4 * sizeof(wchar_t));
    check("sizeof universal expression", sizeof("\u20ac\u00e9" L""), 3 * sizeof(wchar_t));
    /* Index 2 is the first character from the wide part, after 'a' and 'b'. */
    check("element", ("ab" L"\x4321")[2], 0x4321);
    check_wide("narrow_first", narrow_first, narrow_first_want, 4);
    check_wide("braced", braced, braced_want, 4);
    check_wide("sized", sized, sized_want, 6);
    check_wide("universal", universal, universal_want, 6);
    check_wide("automatic", automatic, narrow_first_want, 4);
    check_wide("automatic_long", automatic_long, automatic_long_want, 18);
    check("local_static", local_static[0] + local_static[1], 'm' + 'n');
    check("pointer", pointer[0], 0xe9);
    /* With no failures the format has no conversion, and printf ignores the extra argument. */
    printf(failures ? "%d failures\n" : "ok\n", failures);
    return failures != 0;
}
