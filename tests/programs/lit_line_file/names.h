/* Included by lit_line_file.c: __FILE__ names this file until #line gives
   it another name, which then holds to the end of the file. */
static const char *before_line = __FILE__;
static long before_line_number = __LINE__;
#line 500 "renamed.h"
static const char *after_line = __FILE__;
static long after_line_number = __LINE__;
#define HERE __FILE__
static const char *through_macro(void) { return HERE; }
#line 700
static const char *number_only = __FILE__;
static long number_only_line = __LINE__;
