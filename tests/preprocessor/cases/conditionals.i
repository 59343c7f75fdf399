
#line 3 "conditionals.c"
 a










 d


 e






 h


 i


 j







 k
