/* Universal character names: one spelling for each identifier (lower-case
   digits, \u up to U+FFFF), so that macros defined under one spelling are
   found under another; the names of basic characters (but $ @ `), of
   surrogates and beyond U+10FFFF are errors in identifiers and literals
   (not in skipped groups); a #line name holds in an included file. */
#define caf\u00E9 1
caf\u00e9 caf\U000000e9 caf\U000000E9 \U0001F600 \U0001f600
#ifdef caf\U000000e9
defined
#endif
"\u00e9 \U0010ffff \u0024\u0040\u0060 \\u0041" '\u20ac'
"\u0041" '\u007f' "\ud800" L"\udfff" "\U00110000"
id\u0041
#if 0
"\u0041" id\u0041
#endif
#include "lit/renamed.h"
__FILE__ __LINE__
