
#line 25 "macro_errors.c"
 + / zz
