/* Global register allocation: a loop counter and a sum live across a call in
   registers the call preserves; a pointer walk without calls uses scratch
   registers; a variable whose address is taken stays in memory. */
int g(int a, int b);

int sum_calls(int n)
{
    int i, s = 0;
    for (i = 0; i < n; i++)
        s += g(i, s);
    return s;
}

long walk(const long *p, int n)
{
    long t = 0;
    while (n-- > 0)
        t += *p++;
    return t;
}

int addressed(int a)
{
    int x = a;
    g(*(&x) + 1, (int)&x);
    return x + a;
}
