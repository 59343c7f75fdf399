/* The traces of the global allocation: savings per register, the order of
   the candidates, the assignment and the block tables with their loads and
   saves. */
int h(int);

int branches(int a, int b)
{
    int x = a + b;
    if (x > 10)
        x = h(x);
    return x * 2 + b;
}
