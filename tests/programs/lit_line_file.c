/* #line with a file name sets __FILE__ in an included file as in the main
   file, until that file ends; __LINE__ follows the new number.  The file
   that included it keeps its own name. */
#include <stdio.h>
#include <string.h>
#include "lit_line_file/names.h"

static int failures;

static int ends_with(const char *s, const char *tail)
{
    size_t n = strlen(s), m = strlen(tail);
    return n >= m && strcmp(s + n - m, tail) == 0;
}

static void check(const char *what, int ok)
{
    if (!ok) {
        printf("FAIL %s\n", what);
        failures++;
    }
}

static const char *main_file = __FILE__;

int main(void)
{
    check("before #line", ends_with(before_line, "lit_line_file/names.h"));
    check("line before #line", before_line_number == 4);
    check("after #line", strcmp(after_line, "renamed.h") == 0);
    check("line after #line", after_line_number == 501);
    check("macro after #line", strcmp(through_macro(), "renamed.h") == 0);
    check("#line without a name", strcmp(number_only, "renamed.h") == 0);
    check("line without a name", number_only_line == 701);
    check("including file", ends_with(main_file, "lit_line_file.c"));
    check("including file here", ends_with(__FILE__, "lit_line_file.c"));
#line 40 "main.c"
    check("main file", strcmp(__FILE__, "main.c") == 0 && __LINE__ == 40);
    printf(failures ? "%d failures\n" : "ok\n", failures);
    return failures != 0;
}
