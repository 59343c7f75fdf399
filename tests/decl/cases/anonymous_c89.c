/* In C89 mode a structure without declarator declares no member. */
struct plain { struct { int x; }; int y; };
