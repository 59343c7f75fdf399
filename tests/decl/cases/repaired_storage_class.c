/* Storage classes repaired at file scope count as written only for the
   first message. */
register int x = 1;
auto int f(void) { return 0; }
extern int g(void);
extern int g(void) { return 1; }
