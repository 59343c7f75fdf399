/* Temporaries that live across calls stay out of the registers calls
   clobber; temporaries between calls, arguments built from temporaries,
   library operations (multiply, divide, 32-bit and floating arithmetic)
   in the middle of a live range. */
#include <stdio.h>

static int calls;

static int twice(int v)
{
    calls++;
    return v * 2;
}

static long lmix(long a, long b)
{
    calls++;
    return a * 3 - b;
}

static int clobber(int a, int b, int c, int d)
{
    /* enough work to use the scratch registers of the callee */
    long x = (long)a * b;
    long y = (long)c * d;
    int r = (int)((x + y) % 1000);
    calls++;
    return r;
}

static int (*volatile pick)(int) = twice;

static int across(int a, int b)
{
    int s = a + b;            /* live across the call */
    int d = a - b;
    int t = twice(s);
    return t + s * d;
}

static long across_long(long a, long b, int k)
{
    long s = a + b;
    long p = a * b;           /* a library multiplication */
    long q = lmix(s, p);
    return q + s + p / k;     /* and a library division after the call */
}

static int nested(int a, int b)
{
    return twice(twice(a) + twice(b)) + clobber(a, b, a + b, a - b);
}

static int through_pointer(int a)
{
    int t = a * 7;
    int r = pick(t + 1);
    return r - t;
}

static float fl(float a, float b)
{
    float s = a * b;
    float t = s + a;          /* floating operations call the runtime */
    return t / b + s;
}

static int recurse(int n)
{
    int k = n * 3;
    if (n <= 0)
        return 1;
    return k + recurse(n - 1) - n;
}

int main(void)
{
    int i, sum = 0;
    printf("across %d %d\n", across(5, 3), across(-100, 7));
    printf("long %ld\n", across_long(123456L, -789L, 7));
    printf("nested %d\n", nested(11, 4));
    printf("pointer %d\n", through_pointer(6));
    printf("float %d\n", (int)(fl(2.5f, 4.0f) * 100.0f));
    printf("recurse %d\n", recurse(10));
    for (i = 0; i < 10; i++) {
        int t = i * i;
        sum += twice(t) - t;
    }
    printf("loop %d calls %d\n", sum, calls);
    return 0;
}
