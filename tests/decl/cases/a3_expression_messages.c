int a, b, c, *p;
struct s { int m; };
int f(int, int);
int g(void) {
  int x = a && b || c;
  x = (a && b) || c;
  x = a || b && c;
  x = 0xFFFFFFFF != 0;
  x = 0b101;
  x = 'ab';
  x = "\q"[0];
  x = '\x141';
  x = f(a b);
  x = f(a,);
  x = p[1;
  x = (a + b;
  x = a ? b c;
  x = 1.0p3 > 0;
  x = 1p3;
  x = 12abc;
  x = 99999999999999999999999 != 0;
  x = sizeof(struct t);
  x = __offsetof(int, m);
  x = __offsetof(struct s, m);
  x = sizeof(nope);
  x = sizeof(int y);
  x = ++(int){1};
  return x + restrict;
}
