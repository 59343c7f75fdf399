/* An initializer is typed against the declared type, as an assignment is:
   a char shifted into a char stays a char operation. */
char a;
void f(void) {
  char c = a << 1;
  char d;
  d = a << 1;
  a = c + d;
}
