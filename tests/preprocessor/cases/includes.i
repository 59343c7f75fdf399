
#line 3 "c.h"
 int c = 3 ; char * cf = "sub/c.h" ;
#line 5 "sub/a.h"
 int a ;
#line 3 "sys/types.h"
 typedef int first_types ; typedef int second_types ;
#line 3 "sub/b.h"
 int b ;

 int after_guard ; int after_guard ; int after_guard ;
#line 16 "includes.c"
 end
