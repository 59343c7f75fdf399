#define V(...) f(0, __VA_ARGS__)
x//**/y
V(1)
