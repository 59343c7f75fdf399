/* Repeats file-scope names with changed linkage, an added prototype and, for a, another type. */
extern int a;
int a;
int f();
int f(int);
static int s;
extern int s;
double a;
