/* The allocation of a loop region: the counter and the sum of the loop get
   registers of their own, the value live across the call is saved around
   it. */
int g(int);

int loop_traces(int n, int k)
{
    int i, s = 0;
    for (i = 0; i < n; i++)
        s += i * 2;
    return g(s) + s + k;
}
