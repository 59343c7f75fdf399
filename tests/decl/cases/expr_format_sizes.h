/* %zu and %td against the memory model's size_t and ptrdiff_t.  size_t is
   unsigned int (unsigned long with -mhuge); ptrdiff_t, the type of p - q, is
   int with the near pointers of -mtiny and long otherwise.  The first two
   calls of each family never warn; of the others, exactly those whose type
   differs from the model's warn. */
int printf(const char *, ...);
int scanf(const char *, ...);
char *p, *q;
int i;
long l;
unsigned u;
unsigned long ul;
void f(void)
{
    printf("%td %zu\n", p - q, sizeof p);
    printf("%tx %zd\n", p - q, sizeof(int));
    printf("%td\n", i);
    printf("%td\n", l);
    printf("%zu\n", u);
    printf("%zu\n", ul);
    scanf("%td", &i);
    scanf("%td", &l);
    scanf("%zu", &u);
    scanf("%zu", &ul);
}
