/* Automatic arrays that take their size from the initializer get a frame slot
   of that size: the next objects, and the temporaries of the initializer
   itself, come after them. */
int g;
void f(void) {
  int c[] = {1, 2, 3, 4};
  int d[] = {5};
  char t[] = "ab";
  int e[] = {((int[]){g, 7})[1], 8};
  int after = 6;
  g = c[3] + d[0] + t[1] + e[0] + after;
}
