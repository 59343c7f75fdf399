
#line 3 "undef_during_call.c"
 [ 1 ]



 2
