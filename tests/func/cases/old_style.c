/* Callers pass x promoted to double; undeclared n is an int. */
double twice(x, n)
float x;
{
  return x * n;
}
