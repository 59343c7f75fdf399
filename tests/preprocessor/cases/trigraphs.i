
#line 1 "trigraphs.c"
 a = b
 c ;

 { }
