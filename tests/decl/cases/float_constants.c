/* Floating constants stand where C requires integer constants: array sizes, a bit-field width and
   a designator. */
int arr[1.5];
int b[2.0*2];
struct t { int x : 1.0; };
int d[3] = { [1.0] = 2 };
