/* Constant propagation and folding with reaching definitions (-O bits 2, 8
   and 32 only, so that the dump shows what propagation and folding did). */
static const int table[] = {1, 2, 3};
int counter;

int agree(int c) { int x = 5; if (c) x = 5; return x + 1; }          /* 6 */
int disagree(int c) { int x = 5; if (c) x = 6; return x + 1; }       /* kept */
int initializer(void) { return table[1] * 10; }                       /* 20 */
int before_defined(void) { int y; return y + 1; }                     /* warning 171 */
int divide_by_zero(void) { int a = 4, b = 0; return a / b; }          /* warning 210 */
int through_pointer(int a) { int x; int *p = &x; *p = a; return x; }  /* *p becomes x */
int global_call(void) { counter = 3; agree(1); return counter; }      /* the call may change it */
int partial(void) { int x = 0x1234; char *p = (char *)&x; p[1] = 9; return x; }
int loop(int n) { int x = 1, i = 0; while (i < n) { x = x + 2; i++; } return x; }
