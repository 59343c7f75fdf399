
#line 1 "no_trigraphs.c"
 a = b ? ? /
 c ;
