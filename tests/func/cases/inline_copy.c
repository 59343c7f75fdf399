/* An inline function keeps a copy of its ICs and variables; later calls are
   expanded in place: parameters become per-call temporaries, the static
   counter stays shared, the result replaces the call. */
static inline int sq(int x) {
  static int calls;
  int t = x * x;
  calls++;
  return t;
}
int g(int a) { return sq(a) + sq(3); }
