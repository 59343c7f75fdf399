/* Messages about an attribute list come once, not again at every
   redeclaration of the function. */
__regsused("q") void f(void);
void f(void);
void f(void) {}
__varsused("nothing_here") int g(int);
int g(int);
