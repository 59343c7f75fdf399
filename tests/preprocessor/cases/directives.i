
#line 10 "x.c"
 10 "x.c"





 16
#line 11 "y.c"
#pragma foo bar


 # 12 "file"
 # assert x ( y )
#pragma pack("1")

 z
