#define
#define 3
#define __LINE__ 3
#define defined
#undef __FILE__
#undef
#undef 4
#undef X Y
#define A(x
#define B(x,)
#define C(x y)
#define D(x,x)
#define E(1)
#define G(x...) x
#define H(..., x)
#define I(x) __VA_ARGS__
#define J ## x
#define K x ##
#define L(x) #y
#define M(x) x
#define N() n
#define Pr(x) x
#define CAT(a,b) a##b
#define Q(a) a ## ## a
M(1,2) M() N(1) CAT(+,/) Q(z)
M(
