
#line 65 "nested_64.c"
 deep
