/* Recomputations within one block: commuted operands, a second load
   through a pointer, and a store through another pointer that makes the
   loaded value stale. */
int commuted(int a, int b)
{
    int x = a + b;
    int y = b + a;
    return x * y;
}

int loads(int *p, int *q)
{
    int u = *p;
    int v = *p;
    *q = u;
    return u + v + *p;
}

long wide(long a, long b, char c)
{
    long x = (a & b) + c;
    long y = (b & a) + c;
    return x - y;
}
