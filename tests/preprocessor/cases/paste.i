
#line 2 "paste.c"
 / * / / L"s" ## [ . . -> x 1.5e
