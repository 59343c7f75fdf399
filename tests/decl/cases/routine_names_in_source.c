/* Names of runtime and support routines declared otherwise by the source:
   the calls the compiler makes to them are reported, not generated. */
int __resetvlasp;
int __mulint16;
void use(char *);
void f(int n) { { char buf[n]; use(buf); } }
int g(int a) { return a * 3; }
