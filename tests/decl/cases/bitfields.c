/* Bit-fields with unusual types and widths: variable, negative, zero, and 17 bits in a 16-bit int. */
extern int n;
struct b1 { char c : 3; };
struct b2 { int w : n; };
struct b3 { int neg : -1; int big : 17; int zero : 0; int : 0; unsigned ok : 16; };
struct b4 { unsigned a:3, b:6; unsigned c:10; };
