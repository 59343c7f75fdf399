/* sizeof of variable-length array types and objects is computed at run time
   from the element counts. */
int f(int n)
{
  return sizeof(int[n]);
}

int g(int n)
{
  return sizeof(long[n][3]);
}

int h(int n)
{
  return sizeof *(char (*)[3][n])0 + sizeof(int);
}
