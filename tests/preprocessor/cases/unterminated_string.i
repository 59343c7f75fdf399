
#line 1 "unterminated_string.c"
 int a =
