/* Indexes computed in wrapping unsigned arithmetic from constants the optimizer
   knows (u - 39990u) fold into the address of the element: the folded offset
   wraps with the address arithmetic and names the element itself, in every
   memory model and for every pointer kind. */
#include <stdio.h>

char buf[10];
char small[4];                  /* placed near in the large and huge models */
char big[36000];
long words[6];
char __far fbuf[8];
char __huge hbuf[8];

static int sum(const char *p, int n)
{
    int s = 0, i;
    for (i = 0; i < n; i++) s += p[i] * (i + 1);
    return s;
}

int main(void)
{
    const unsigned u = 39995u, v = 2u;
    const unsigned long lu = 39992ul, lw = 70003ul;
    const long k = -3;
    char *p = buf + 8;
    char __near *np = (char __near *)small;
    char __far *fp = fbuf;
    char __huge *hp = hbuf;
    buf[u - 39990u] = 7;            /* buf[5] */
    buf[v - 65535u] += 1;           /* buf[3]: 2 - 65535 wraps to 3 */
    buf[lu - 39990ul] = 2;          /* buf[2] */
    buf[lw - 70000ul] += 3;         /* buf[3] */
    buf[k + 4] = 9;                 /* buf[1] */
    p[(int)(u - 39999u)] = 4;       /* -4: buf[4] */
    small[u - 39993u] = 5;          /* small[2] */
    np[v - 65535u] = 6;             /* small[3] */
    big[u - 4995u] = 11;            /* big[35000] */
    big[35001u - v] = 12;           /* big[34999] */
    words[u - 39991u] = 100000L;    /* words[4] */
    words[lu - 39991ul] += 5;       /* words[1] */
    fbuf[u - 39989u] = 13;          /* fbuf[6] */
    fp[lu - 39991ul] += 14;         /* fbuf[1] */
    hbuf[lw - 69998ul] = 15;        /* hbuf[5] */
    hp[v - 65535u] += 16;           /* hbuf[3] */
    printf("buf %d small %d big %d %d\n", sum(buf, 10), sum(small, 4), big[35000], big[34999]);
    printf("words %ld %ld fbuf %d %d hbuf %d %d\n", words[4], words[1], fbuf[6], fbuf[1], hbuf[5], hbuf[3]);
    return 0;
}
