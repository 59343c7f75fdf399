/* After #line the presumed file name changes, but a quoted #include is still
   searched in the directory of the file that was opened: the headers sit next
   to this file (and in its expr_line_include/ directory), not under
   /nonexistent. */
#include <stdio.h>
#line 100 "/nonexistent/x.c"
#include "expr_line_include.h"
#include "expr_line_include/inner.h"

int main(void)
{
    printf("%d %d %d %s\n", NEXT_TO_REAL_FILE, INNER_VALUE, __LINE__, __FILE__);
    return 0;
}
