/* Within one unit an identifier is the same whichever way its universal
   character names are written (\u00e9, \u00E9, \U000000e9): for objects,
   functions, members, labels, typedefs, tags and macros, in #ifdef and
   defined, and in the symbols the assembler sees.  __func__ holds the name
   in UTF-8, as a string literal would. */
#include <stdio.h>
#include <string.h>

#define M\u00C5X 3
#define TWICE\u00e9(x) ((x) * 2)

static int failures;

static void check(const char *what, long got, long want)
{
    if (got != want) {
        printf("FAIL %s: %ld, expected %ld\n", what, got, want);
        failures++;
    }
}

int caf\u00e9 = 1;
extern int caf\U000000E9;
static int st\u00e9[2] = {5, 6};
typedef int \u00e9nt;
struct t\u00e9g { int m\u00e9mber; };
int sm\U0001F600le(int x);

int sm\U0001f600le(int x) { return x + 1; }
static const char *n\u00e4me(void) { return __func__; }

static \u00e9nt get(struct t\U000000E9g *p) { return p->m\u00E9mber; }

int main(void)
{
    struct t\u00E9g s = { 7 };
    \U000000e9nt local = 0;
    caf\u00E9 += 10;
    check("object", caf\U000000e9, 11);
    check("static array", st\u00E9[1], 6);
    check("function", sm\U0001F600le(1), 2);
    check("member", get(&s), 7);
    check("__func__", strcmp(n\u00E4me(), "n\xc3\xa4me"), 0);
    check("macro", M\u00c5X, 3);
    check("function-like macro", TWICE\u00E9(4), 8);
#if defined(M\U000000c5X) && defined M\u00c5X
    local += 1;
#endif
#ifdef TWICE\U000000E9
    local += 2;
#endif
#ifndef M\u00c5X
    local += 100;
#endif
    check("conditional inclusion", local, 3);
    goto \u00e9nd;
    local = 0;
\u00E9nd:
    check("label", local, 3);
    printf(failures ? "%d failures\n" : "ok\n", failures);
    return failures != 0;
}
