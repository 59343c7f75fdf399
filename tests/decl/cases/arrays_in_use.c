/* Arrays used as conditions decay to their (nonzero) address; a constant
   index into a variable-length array is not checked against the pointer
   that holds it; arguments beyond a prototype without `...` are errors. */
int n;
int g(void);
int h(int);
int v(int, ...);
void f(void) {
  int a[4];
  char buf[n];
  buf[7] = 1;
  buf[0] = buf[100];
  if (a) n = 1;
  while (!a) n = 2;
  for (; buf;) break;
  do n++; while (a && n < 3);
  n = a ? 1 : 2;
  a[5] = 0;
  g(1);
  h(1, 2);
  v(1, 2, 3);
}
