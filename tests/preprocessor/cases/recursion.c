/* A macro name met again inside its own expansion stays unexpanded. */
#define f(x) f(x) g
#define g f
f(1) g $x `@
#define a b
#define b a
a b
