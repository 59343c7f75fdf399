/* Every access of a volatile object is executed, also when the same access
   follows at once: a statement done twice must take more instructions than
   done once (timed with the simulator's instruction counter).  Covers stores,
   loads and read-modify-write of globals, statics and locals of every width,
   through pointers to volatile, and a load right after a store of the same
   object, which must read the object again. */
#include <stdio.h>

static long instructions(void) = "\twdm\t$08";

volatile int vi;
volatile char vc;
volatile long vl;
volatile long long vll;
static volatile int svi;
static volatile unsigned char svc;
volatile int arr[4];
volatile char carr[4];
int x;
char cx;
long lx;
int failures;
int nv;
char ncv;
/* In memory, and compare() takes no arguments (no stack to release after
   the call), so that every measurement costs the same around the statements. */
long start, once, twice;
const char *what;

#define MEASURE(cost, statements)         \
    do {                                  \
        start = instructions();           \
        statements;                       \
        cost = instructions() - start;    \
    } while (0)

static void compare(void)
{
    if (twice <= once) {
        printf("%s: second access missing (%ld instructions, once %ld)\n", what, twice, once);
        failures++;
    }
}

/* S twice must cost more than S once. */
#define REPEATS(s)                          \
    do {                                    \
        MEASURE(once, s);                   \
        MEASURE(twice, s; s);               \
        what = #s;                    \
        compare();                          \
    } while (0)

static void locals(void)
{
    volatile int li = 0;
    volatile char lc = 0;
    volatile long ll = 0;
    static volatile int fsi;
    REPEATS(li = 1);
    REPEATS(lc = 2);
    REPEATS(ll = 3);
    REPEATS(fsi = 4);
    REPEATS(x = li);
    REPEATS(cx = lc);
    REPEATS(li++);
    REPEATS(lc |= 1);
    REPEATS(ll += 2);
    REPEATS(fsi ^= 3);
    REPEATS(li = li);
    printf("locals %d %d %ld %d\n", li, lc, ll, fsi);
}

static void pointers(volatile int *p, volatile char *q, volatile long *r)
{
    REPEATS(*p = 5);
    REPEATS(p[1] = 6);
    REPEATS(*q = 7);
    REPEATS(q[2] = 8);
    REPEATS(*r = 9);
    REPEATS(x = *p);
    REPEATS(cx = q[2]);
    REPEATS(lx = *r);
    REPEATS((*p)++);
    REPEATS(*q |= 0x10);
    REPEATS(--p[1]);
    REPEATS(*p = *p);
    REPEATS(*p += 0);
    REPEATS(*q &= 0xff);
}

static void stores(void)
{
    REPEATS(vi = 1);
    REPEATS(vc = 2);
    REPEATS(vl = 3);
    REPEATS(vll = 4);
    REPEATS(svi = 5);
    REPEATS(svc = 6);
    REPEATS(arr[2] = 7);
    REPEATS(carr[1] = 8);
    REPEATS(vi = x);
    REPEATS(vi = 0);
    REPEATS(vc = 0);
}

static void loads(void)
{
    REPEATS((void)vc);
    REPEATS(x = vi);
    REPEATS(cx = vc);
    REPEATS(lx = vl);
    REPEATS(x = svi);
}

static void read_modify_write(void)
{
    REPEATS(vi++);
    REPEATS(vc--);
    REPEATS(vi |= 1);
    REPEATS(vc &= 0x7f);
    REPEATS(vl += 1);
    REPEATS(vll++);
    REPEATS(svc += 2);
    REPEATS(arr[3] ^= 1);
    REPEATS(vi = vi);
    /* Operations that leave the value alone still read and write it. */
    REPEATS(vi += 0);
    REPEATS(vi *= 1);
    REPEATS(vi &= -1);
    REPEATS(vi <<= 0);
    REPEATS(vc |= 0);
    REPEATS(vl -= 0);
}

/* A loop of stores, unrolled or not, stores every time. */
static void loop_stores(void)
{
    int i;
    MEASURE(once, for (i = 0; i < 2; i++) vi = 1);
    MEASURE(twice, for (i = 0; i < 4; i++) vi = 1);
    what = "loop of stores";
    compare();
    MEASURE(once, for (i = 0; i < 2; i++) vc = 0);
    MEASURE(twice, for (i = 0; i < 4; i++) vc = 0);
    what = "loop of zero stores";
    compare();
}

int main(void)
{
    stores();
    loads();
    read_modify_write();
    loop_stores();
    /* After a store the object is read again, unlike a plain object whose
       value is taken from the register. */
    MEASURE(once, nv = 1; x = nv);
    MEASURE(twice, vi = 1; x = vi);
    what = "vi = 1; x = vi";
    compare();
    MEASURE(once, ncv = 1; cx = ncv);
    MEASURE(twice, vc = 1; cx = vc);
    what = "vc = 1; cx = vc";
    compare();
    locals();
    pointers(&arr[0], &carr[0], &vl);
    printf("vi %d vc %d vl %ld vll %ld svi %d svc %d\n", vi, vc, vl, (long)vll, svi, svc);
    printf("arr %d %d %d carr %d %d failures %d\n", arr[0], arr[1], arr[3], carr[0], carr[2], failures);
    return failures;
}
