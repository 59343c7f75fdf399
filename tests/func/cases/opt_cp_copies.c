/* Copy propagation only (common subexpression elimination switched off by
   -disable=48): uses of a copy's target become uses of its source while
   neither changes. */
int global;

int simple(int a) { int t = a; int b = t + 1; return b; }
int source_changes(int a) { int t = a; a = a + 1; return t + a; }
int pointer(int a) { int x = a, y; int *p = &x, *q; q = p; y = *q; return y; }
int over_join(int a, int c) { int t = a; if (c) c = 3; return t + c; }
int not_after_join(int a, int c) { int t = a; if (c) t = c; return t; }
int static_source(void) { int t = global; global = 2; return t; }
int partial_copy(long l) { long m = l; int k = (int)m; return k; }
