
#line 1 "unterminated_line_comment.c"
 int a ;
