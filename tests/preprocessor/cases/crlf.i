
#line 1 "crlf.c"
 int
 a ;


 1
 b
