/* A structure cannot contain itself, also not through an array of itself;
   a pointer to itself is fine. */
struct P { int b; struct P arr[2]; };
struct Q { int b; struct Q q; };
struct R { struct R *p[2]; int x; } r;
struct S { struct S *next; struct inc tail[2]; };
int sizes = sizeof(struct P) + sizeof(struct R);
