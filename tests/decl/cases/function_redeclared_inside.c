/* A function redeclared inside its own body with another type, and a
   function defined twice whose bodies both keep values live across calls
   (the second body must not reuse save slots of the first). */
int g(int);
int f(int a) {
  int f(long);
  return a + g(a) * g(a + 1);
}
int h(int a) { return a * g(a) + g(a) * g(a); }
int h(int a) { return a * g(a) + g(a) * g(a); }
