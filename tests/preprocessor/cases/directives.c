/*
 * Runs directives in valid and malformed forms, many of them renumbering or renaming the source.
 */
#line 10 "x.c"
/* The number given names the following line, so this gives 10 "x.c". */
__LINE__ __FILE__
#line 0x10
__LINE__
#line 99999999999
#line 5 L"w.c"
#line 7 "y.c" extra
#line x
#line 3 4
#error  stop here  /* raw */
#warning careful
#pragma   foo bar  
#pragma
#
# 12 "file"
#assert x(y)
_Pragma("pack(\"1\")") _Pragma("") _Pragma(1)
#/**/define Z z
Z
#define LONG_LINE_IS_SHOWN_CUT_TO_SEVENTY_NINE_CHARACTERS_ABOVE_THE_MESSAGE_WHICH_FOLLOWS_IT 1 2
#define LONG_LINE_IS_SHOWN_CUT_TO_SEVENTY_NINE_CHARACTERS_ABOVE_THE_MESSAGE_WHICH_FOLLOWS_IT 1 3
