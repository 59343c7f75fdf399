/* Found next to expr_line_include.c although #line named another directory. */
#define NEXT_TO_REAL_FILE 17
