/* A narrow unsigned bit-field promotes to int: no "comparison redundant"
   for it, but still for a field of int's full width.  Unary plus yields a
   value of arithmetic type only. */
struct fields { unsigned u : 3; unsigned full : 16; };
struct fields f;
int x, *p;
int g(void) { return (f.u - 2 < 0) + (f.full - 2 < 0) + (+f.u < 0); }
void h(void) { +x = 1; }
int *k(void) { return &+x; }
void m(void) { p = +p; }
