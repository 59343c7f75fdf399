/* Values loaded through pointers and results moved once: the loads fold
   into the IC that uses them and results go straight to their target.
   Linked lists (a pointer loaded through itself), copies between
   dereferences, volatile objects read and written exactly as written. */
#include <stdio.h>

struct node {
    struct node *next;
    long value;
    short tag;
    unsigned char flags;
};

static struct node nodes[6];

static long walk(struct node *n)
{
    long sum = 0;
    while (n) {
        sum += n->value * n->tag;
        n = n->next;          /* the pointer is read through itself */
    }
    return sum;
}

static int two_loads(const int *p, const int *q)
{
    return *p + *q - (*p & *q);
}

static void copy_chain(int *dst, const int *src, int n)
{
    while (n-- > 0)
        *dst++ = *src++;
}

static long chase(struct node **pp)
{
    struct node *p = *pp;     /* double indirection */
    *pp = p->next;
    return p->value;
}

static unsigned char bump(unsigned char *c, int k)
{
    *c = *c + k;
    return *c;
}

volatile int vcount;
volatile long vlong;

static int volatile_reads(volatile int *v)
{
    int a = *v;
    int b = *v;               /* a second read, never merged with the first */
    vcount = a + b;
    vcount = vcount + 1;
    return vcount;
}

static long volatile_long(void)
{
    long t = vlong;
    vlong = t + 1;
    t = vlong;
    return t * 2;
}

static int g;
static int *gp = &g;

static int through_static(void)
{
    int t = *gp;              /* a static pointer loaded, then dereferenced */
    *gp = t + 5;
    return *gp + t;
}

int main(void)
{
    int a[8], b[8], i;
    struct node *head = &nodes[0];
    unsigned char c = 250;
    int vi = 7;

    for (i = 0; i < 6; i++) {
        nodes[i].next = i < 5 ? &nodes[i + 1] : 0;
        nodes[i].value = 100000L * (i + 1) + i;
        nodes[i].tag = (short)(i - 2);
        nodes[i].flags = (unsigned char)(i * 40);
    }
    printf("walk %ld\n", walk(head));
    i = 12;
    printf("two %d %d\n", two_loads(&i, &vi), two_loads(&vi, &vi));
    for (i = 0; i < 8; i++) {
        a[i] = i * i - 3;
        b[i] = 0;
    }
    copy_chain(b, a, 8);
    for (i = 0; i < 8; i++)
        printf("%d ", b[i]);
    printf("\n");
    printf("chase %ld", chase(&head));
    printf(" %ld", chase(&head));
    printf(" %ld\n", head->value);
    i = bump(&c, 3);
    printf("bump %d", i);
    i = bump(&c, 3);
    printf(" %d %d\n", i, c);
    i = volatile_reads(&vi);
    printf("vol %d %d\n", i, vcount);
    vlong = 41;
    printf("vlong %ld", volatile_long());
    printf(" %ld\n", vlong);
    g = 10;
    i = through_static();
    printf("static %d %d\n", i, g);
    return 0;
}
