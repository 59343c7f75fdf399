/* Identifiers with universal character names get an assembler-safe spelling
   that is the same whichever way the character is written (\u00e9, \u00E9,
   \U000000e9), so that an object or function defined in one unit is found
   from another (expr_ucn_names/other.c), and that never meets an ordinary
   identifier such as caf_u00e9. */
#include <stdio.h>

extern int caf\u00e9;                 /* defined in the other unit */
int \u00fcber(int x);                 /* defined there as \U000000fcber */
int z\U0001F600 = 3;                  /* read by the other unit */
int caf_u00e9 = 99, cafu00e9 = 98;    /* ordinary names that look alike */
static int st\u00e9 = 4;
static int twice\u00e9(int x) { return 2 * x; }
int *where = &caf\u00e9;
int (*call)(int) = \u00fcber;
int smile(void);
int bump_caf\u00e9(void);

int main(void)
{
    int (*local)(int) = twice\u00e9;
    printf("%d %d %d\n", caf\u00e9, *where, \u00fcber(1));
    printf("%d %d\n", call(2), local(st\u00e9));
    z\U0001F600 = 7;
    printf("%d %d\n", smile(), bump_caf\u00e9());
    printf("%d %d %d\n", caf\u00e9, caf_u00e9, cafu00e9);
    return 0;
}
