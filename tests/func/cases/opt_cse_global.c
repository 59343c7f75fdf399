/* Recomputations across blocks: a value computed in both arms of an if
   and again after the join (first in both arms, and after other work in
   each arm), and a value kept across a loop that leaves its operands
   alone. */
int join(int a, int b, int c)
{
    int r;
    if (c)
        r = (a ^ b) + 1;
    else
        r = (a ^ b) - 1;
    return r + (a ^ b);
}

int join_later(int a, int b, int c)
{
    int r;
    if (c)
        r = (c << 2) + (a ^ b);
    else
        r = (c | 8) - (a ^ b);
    return r + (a ^ b);
}

int loop(int a, int b, int n)
{
    int s = 0;
    int x = a - b;
    while (n-- > 0)
        s += a - b;
    return s + x;
}
