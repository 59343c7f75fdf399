/* The value of an assignment to a signed bit-field is sign-extended; a
   statement that throws it away does not compute it. */
struct s { int f:3; unsigned g:5; } st;
int r, v;
void f(void) {
  r = (st.f = -1);
  r = (st.f = v);
  r = (st.g = v);
  st.f = v;
}
