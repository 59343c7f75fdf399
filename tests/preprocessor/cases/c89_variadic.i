
#line 2 "c89_variadic.c"
 x / y
 V ( 1 )
