#define f(x) [x]
#define g f(
g
#undef f
1)
#define f 2
f
