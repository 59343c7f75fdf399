
#line 7 "lit_universal_characters.c"
 1 1 1 \U0001f600 \U0001f600

 defined

 "\u00e9 \U0010ffff \u0024\u0040\u0060 \\u0041" '\u20ac'
 "\u0041" '\u007f' "\ud800" L"\udfff" "\U00110000"
 id\u0041
#line 1 "lit/renamed.h"
 "lit/renamed.h" 1
#line 20 "elsewhere.h"
 "elsewhere.h" 20
#line 18 "lit_universal_characters.c"
 "lit_universal_characters.c" 18
