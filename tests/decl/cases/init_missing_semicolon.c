/* A missing `;` after a declaration is warning 54; parsing goes on as if it
   had been there, so nothing after it is lost and no error follows. */
int printf(const char *, ...);
int first = 1
int second = 2;
struct pair { int a long b; char c };
int old_style(a, b) int a long b; { return a + (int)b; }
int f(void)
{
    int x = 1
    printf("%d\n", x);
    for (int i = 0 i < 3; ++i)
        x++;
    int y
    return x;
}
