/* A missing `;` followed by a token that nothing can begin rejects the unit. */
struct s { int a ] int b; };
int f(a) int a ) { return a; }
int g(void)
{
    int x = 1 ]
    return x;
}
int h = 1 )
int k;
