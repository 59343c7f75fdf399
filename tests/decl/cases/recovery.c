;
int a;
) int b;
int body(void) { int inner; { nested; } }
int after_body;
int old(x, y) int x; double y; { return x; }
int last;
