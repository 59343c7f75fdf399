/* Array declarators with non-constant sizes at file scope and in prototypes, then array and
   function parameters that adjust to pointers. */
extern int n;
int fileva[n];
int proto(int m, int a[m], int b[*]);
void adjusted(int a[10], int f(void));
