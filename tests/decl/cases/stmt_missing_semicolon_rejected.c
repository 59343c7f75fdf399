/* A statement whose `;` is missing, followed by a token that cannot begin a
   statement, rejects the unit. */
int f(int x)
{
    x = x + 1
    x = x * 2;
    return x ]
}
