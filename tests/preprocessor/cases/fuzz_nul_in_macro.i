
#line 3 "fuzz_nul_in_macro.c"
 x  y  z

 [ 1   ]
