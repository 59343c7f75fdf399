/* Many temporaries live at once in one block: more than the registers
   temporaries may take, of several sizes (char, int, long, pointers), so
   that some stay in memory while others share registers in turn. */
#include <stdio.h>

struct point {
    long x, y;
    int w;
    unsigned char c;
};

static long big_expression(const int *v, const long *l)
{
    return ((long)(v[0] + v[1]) * (v[2] - v[3]) + (v[4] ^ v[5]) * (long)(v[6] | v[7])) -
           ((l[0] + l[1]) - (l[2] - l[3])) + ((l[4] & l[5]) | (l[6] ^ l[7])) +
           (long)((v[8] + v[9]) * (v[10] - v[11]) - (v[12] + v[13]) * (v[14] - v[15]));
}

static long points(const struct point *p, int n)
{
    long s = 0;
    int i;
    for (i = 0; i < n; i++) {
        const struct point *a = &p[i];
        const struct point *b = &p[(i + 1) % n];
        s += (a->x - b->x) * (a->y + b->y) + a->w * b->w - a->c + b->c;
    }
    return s;
}

static unsigned char bytes(const unsigned char *b)
{
    unsigned char t0 = b[0] + b[1], t1 = b[2] ^ b[3], t2 = b[4] | b[5], t3 = b[6] & b[7];
    unsigned char t4 = b[8] - b[9], t5 = b[10] + b[11], t6 = b[12] ^ b[13], t7 = b[14] + b[15];
    return (unsigned char)((t0 + t1) ^ (t2 - t3) ^ (t4 + t5) ^ (t6 | t7));
}

int main(void)
{
    int v[16];
    long l[8];
    unsigned char b[16];
    struct point p[5];
    int i;

    for (i = 0; i < 16; i++) {
        v[i] = i * 37 - 200;
        b[i] = (unsigned char)(i * 29 + 3);
    }
    for (i = 0; i < 8; i++)
        l[i] = 100003L * i - 77777L;
    for (i = 0; i < 5; i++) {
        p[i].x = 1000L * i - 2500;
        p[i].y = 333L * i * i;
        p[i].w = i - 2;
        p[i].c = (unsigned char)(i * 60);
    }
    printf("expr %ld\n", big_expression(v, l));
    printf("points %ld\n", points(p, 5));
    printf("bytes %d\n", bytes(b));
    return 0;
}
