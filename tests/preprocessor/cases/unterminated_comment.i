
#line 1 "unterminated_comment.c"
 int a ;
