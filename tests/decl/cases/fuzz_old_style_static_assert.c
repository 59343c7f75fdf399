/* Static assertions among the parameter declarations of an old-style
   definition; a keyword there that nothing can take ends the list instead of
   being read again and again. */
int f(a) int a; _Static_assert(sizeof(int) == 2, "int"); { return a; }
int g(a) _Static_assert(0, "fails"); int a; { return a; }
int h(a) sizeof { return a; }
int k(a) _Generic int a; { return a; }
