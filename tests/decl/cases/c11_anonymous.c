struct outer { int a; struct { int b; int c; }; union { float f; int a; }; };
struct plain { struct { int x; }; };
/* A tagged structure inside a structure declares its tag, not a member. */
struct tagged { struct inner { int x; }; int y; };
int only_y[sizeof(struct tagged) == 2 ? 1 : -1];
struct inner uses_the_tag;
