
#line 10 "iso_string_examples.c"
 printf ( "x" "1" "= %d, x" "2" "= %s" , x1 , x2 ) ;
 fputs ( "strncmp(\"abc\\0d\", \"abc\", '\\4') == 0"
 ": @\n" , s ) ;
 "vers2.h"
 "hello" ;
 "hello" ", world"




 char p [ ] = "x ## y" ;

 int j [ ] = { 123 , 45 , 67 , 89 ,
 10 , 11 , 12 , } ;




 fprintf ( stderr , "Flag" ) ;
 fprintf ( stderr , "X = %d\n" , x ) ;
 puts ( "The first, second, and third items." ) ;
 ( ( x > y ) ? puts ( "x>y" ) : printf ( "x is %d but y is %d" , x , y ) ) ;

 "a \"b\\n\""

 1e

 f ( 0 , )
