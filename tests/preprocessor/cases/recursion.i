
#line 3 "recursion.c"
 f ( 1 ) f f $ x ` @


 a b
