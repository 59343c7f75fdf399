/* Messages of the C11 keywords: failed and non-constant static assertions,
   generic selections without a match or with two defaults, alignments the
   target cannot give, _Noreturn on an object. */
_Static_assert(sizeof(int) == 4, "int has 32 bits");
_Static_assert(0);
int n;
_Static_assert(n, "not constant");
_Static_assert(1, 5);
struct s { int a; _Static_assert(0, "in a structure"); };
int f(void) { _Static_assert(0 > 1, "in a block: 100%"); return 0; }
int a = _Generic(n, long: 1);
int b = _Generic(n, default: 1, default: 2);
_Alignas(3) int three;
_Alignas(2) int two;
_Noreturn int object;
