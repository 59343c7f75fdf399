/* Nests an untagged structure without a member name, which C11 standardized and C99 lacks. */
struct plain { struct { int x; }; int y; };
