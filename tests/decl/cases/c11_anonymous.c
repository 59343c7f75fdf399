struct outer { int a; struct { int b; int c; }; union { float f; int a; }; };
struct plain { struct { int x; }; };
