/* Universal character names in narrow string literals are encoded in UTF-8
   (U+0024, U+0040 and U+0060 are the single characters $ @ `), in static and
   automatic char arrays, pointers, sizeof and #-stringized text alike.  In a
   narrow character constant a character beyond ASCII gives its low byte (with
   a warning). */
#include <stdio.h>
#include <string.h>

#define STRING(x) #x

static int failures;

static void check_bytes(const char *what, const char *got, const char *want)
{
    if (strcmp(got, want) != 0) {
        const unsigned char *p = (const unsigned char *)got;
        printf("FAIL %s:", what);
        for (; *p; p++)
            printf(" %02x", *p);
        printf("\n");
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

#if '\u0024' != '$' || '\u0040' != '@'
#error basic characters named by universal character names in #if
#endif

static const char table[] = "caf\u00e9 \u20ac \U0001F600 \u0024\u0040\u0060";
char sized[8] = "\u00E9\U000000e9";
const char *pointer = "\u07ff\u0800\uffff\U00010000\U0010FFFF";

int main(void)
{
    char automatic[] = "na\u00efve";
    static char local_static[] = "\u00fc" "ber";

    check_bytes("table", table, "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80 $@`");
    check("sizeof table", sizeof table, 19);
    check_bytes("sized", sized, "\xc3\xa9\xc3\xa9");
    check("sized tail", sized[4] | sized[7], 0);
    check_bytes("pointer", pointer, "\xdf\xbf\xe0\xa0\x80\xef\xbf\xbf\xf0\x90\x80\x80\xf4\x8f\xbf\xbf");
    check_bytes("automatic", automatic, "na\xc3\xafve");
    check("sizeof automatic", sizeof automatic, 7);
    check_bytes("local_static", local_static, "\xc3\xbc" "ber");
    check("sizeof", sizeof("\u00e9"), 3);
    check("sizeof 4 bytes", sizeof("\U0001F600"), 5);
    check_bytes("stringized", STRING(caf\u00E9), "caf\xc3\xa9");
    check("constant $", '\u0024', '$');
    check("constant `", '\u0060', '`');
    check("constant e-acute", '\u00e9', (char)0xe9);
    check("constant euro", '\u20ac', (char)0xac);
    check("constant beyond 16 bits", '\U0001F600', 0);
    printf(failures ? "%d failures\n" : "ok\n", failures);
    return failures != 0;
}
