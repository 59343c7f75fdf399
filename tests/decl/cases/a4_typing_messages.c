/* Messages of expression typing, each on its own line. */
int printf(const char *, ...);
int scanf(const char *, ...);
int a[4];
/* One past the four elements is still a valid address; the next line goes beyond it. */
int *past = &a[0] + 4;
int *beyond = &a[0] + 5;
char c = 300;
unsigned char uc = -1;
float rounded = 0.1;
float overflowed = 1e300;
unsigned u;
short sh;
long l;
int i, *p;

int f(void)
{
    if (u < 0) i = 1;
    if (uc > 255) i = 2;
    /* The count equals the 16-bit width of int, whose largest valid shift is 15. */
    i = i << 16;
    i = 1.5 % 2;
    printf("%d %s\n", i);
    printf("%ld\n", l);
    printf("%F\n", 1.0);
    scanf("%d", &sh);
    undeclared(1);
    p = 5;
    p = 0;
    return i;
}
