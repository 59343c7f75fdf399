
#line 64 "nested_63.c"
 deep
