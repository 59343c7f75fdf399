/* Leaves the scope of a variable-length array by goto, break and normal looping. */
void use(char *p);

void f(int n, int x)
{
  while (n) {
    char buf[n];
    use(buf);
    if (x == 0)
      goto out;
    if (x == 1)
      break;
    --n;
  }
out:
  ;
}
