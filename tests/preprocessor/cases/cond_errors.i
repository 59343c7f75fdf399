
#line 10 "cond_errors.c"
 taken
