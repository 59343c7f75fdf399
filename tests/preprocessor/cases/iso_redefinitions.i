
#line 14 "iso_redefinitions.c"
 1 ( 1 - 1 ) ( z )
