int
a;
#define X \
 1
Xb