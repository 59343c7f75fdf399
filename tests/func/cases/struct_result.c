/* A structure result is copied through the hidden pointer that the caller
   passes first; the written parameters follow it. */
struct s { int a, b; };

struct s f(void) { struct s r = {1, 2}; return r; }

struct s g(int x) { struct s r = {0, 0}; r.b = x; return r; }

int use(void) { struct s t = g(5); return t.b; }
