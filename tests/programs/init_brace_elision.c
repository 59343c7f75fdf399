/* Brace elision: the values of an initializer without inner braces fill the
   members of the nested aggregates in order, for static and automatic
   objects, with designators in between, through unions, arrays of arrays,
   strings and address constants. */
#include <stdio.h>

struct V { int a; int c; };
struct one { int x; };
struct S { char s[4]; int n; };
struct A { int a[2]; int b; };
struct B { unsigned x : 3; unsigned y : 5; };
union U { int i; char ch[2]; };
union W { struct V v; long l; };
struct pair { struct V a; struct V b; };

char c;
char d;

/* The third value starts v[1], whose c gets no value and is zero: 1/2 3/0. */
static struct V v[2] = { 1, 2, 3 };
static struct { struct V v; int z; } y = { 7 };
static struct one t[2] = { 5, 6 };
static struct { char *d; } p[2] = { &c };
/* A string for a char * member stores its address and takes one value, so pd[2].n is left zero. */
static struct { char *d; int n; } pd[3] = { &c, 1, &d, 2, "xyz" };
/* The designator skips w1[1], which stays zero, and 8 continues after 7 inside w1[2]: 1/2 0/0 7/8. */
static struct V w1[3] = { 1, 2, [2] = 7, 8 };
/* Filling resumes after the designated member, so 5 and 6 go to w2[2]: 0/0 0/4 5/6. */
static struct V w2[3] = { [1].c = 4, 5, 6 };
/* The designator leaves a.c zero; .b names a whole struct without braces, so 3 enters b.a and 4
   follows into b.c. */
static struct pair d1 = { 1, .b = 3, 4 };
/* After a.c the next member in order is b, which takes 3 and 4, while a.a stays zero. */
static struct pair d2 = { .a.c = 2, 3, 4 };
/* A union takes values for its first member only, here one int, so the next value goes to k. */
static struct { union U u; int k; } su[2] = { 1, 2, 3, 4 };
/* The first member is a struct, so both values belong to it: v.a = 1, v.c = 2. */
static union W uw = { 1, 2 };
static union U ua[2] = { 10, 20 };
static int m[2][3] = { 1, 2, 3, 4 };
/* The first four values fill m3[0] and the fifth lands in m3[1][0][0]; the rest is zero. */
static int m3[2][2][2] = { 1, 2, 3, 4, 5 };
/* The length comes from the values: three ints in rows of two make two rows, with mo[1][1] zero. */
static int mo[][2] = { 1, 2, 3 };
static struct S ss[2] = { "ab", 1, "cde", 2 };
/* Unlike a string, which fills s whole, single characters go in one by one: 'c' and 'd' start
   sc[1].s, the other two bytes are zero and n gets nothing. */
static struct S sc[2] = { "ab", 1, 'c', 'd' };
/* Braced and unbraced elements mix: { 1 } closes bv[0] with c zero, then 2 and 3 fill bv[1]. */
static struct V bv[3] = { { 1 }, 2, 3, { 4, 5 } };
static struct A aa[2] = { 1, 2, 3, 4, 5, 6 };
static struct B bb[2] = { 1, 2, 3, 4 };
static char names[][4] = { "ab", { 'c' }, "def" };
static struct { int n; struct { char s[3]; int k; } in[2]; } ns = { 1, "xy", 2, "z", 3 };

static void show_v(const char *name, const struct V *p, int n)
{
    int i;
    printf("%s:", name);
    for (i = 0; i < n; ++i)
        printf(" %d/%d", p[i].a, p[i].c);
    printf("\n");
}

/* Both strings are printed with %s, so each s must keep a terminating zero within its four bytes. */
static void show_s(const char *name, const struct S *p)
{
    printf("%s: %s %d %s %d\n", name, p[0].s, p[0].n, p[1].s, p[1].n);
}

static void show_statics(void)
{
    show_v("v", v, 2);
    printf("y: %d %d %d\n", y.v.a, y.v.c, y.z);
    printf("t: %d %d\n", t[0].x, t[1].x);
    /* Pointers are compared instead of printed, which keeps the output independent of where the
       objects are placed. */
    printf("p: %d %d\n", p[0].d == &c, p[1].d == 0);
    printf("pd: %d %d %d %d %s %d\n", pd[0].d == &c, pd[0].n, pd[1].d == &d, pd[1].n, pd[2].d, pd[2].n);
    show_v("w1", w1, 3);
    show_v("w2", w2, 3);
    show_v("d1", &d1.a, 2);
    show_v("d2", &d2.a, 2);
    printf("su: %d %d %d %d\n", su[0].u.i, su[0].k, su[1].u.i, su[1].k);
    printf("uw: %d %d\n", uw.v.a, uw.v.c);
    printf("ua: %d %d\n", ua[0].i, ua[1].i);
    printf("m: %d %d %d %d %d %d\n", m[0][0], m[0][1], m[0][2], m[1][0], m[1][1], m[1][2]);
    printf("m3: %d %d %d %d %d %d %d %d\n", m3[0][0][0], m3[0][0][1], m3[0][1][0], m3[0][1][1],
           m3[1][0][0], m3[1][0][1], m3[1][1][0], m3[1][1][1]);
    printf("mo: %d %d %d %d %d\n", (int)(sizeof mo / sizeof mo[0]), mo[0][0], mo[0][1], mo[1][0], mo[1][1]);
    show_s("ss", ss);
    show_s("sc", sc);
    show_v("bv", bv, 3);
    printf("aa: %d %d %d %d %d %d\n", aa[0].a[0], aa[0].a[1], aa[0].b, aa[1].a[0], aa[1].a[1], aa[1].b);
    printf("bb: %d %d %d %d\n", bb[0].x, bb[0].y, bb[1].x, bb[1].y);
    printf("names: %d %s %s %s\n", (int)sizeof names, names[0], names[1], names[2]);
    printf("ns: %d %s %d %s %d\n", ns.n, ns.in[0].s, ns.in[0].k, ns.in[1].s, ns.in[1].k);
}

/* The same initializers for automatic objects, small (stored element by
   element) and large (copied from a template), with run-time values. */
static void show_automatics(int one, int two)
{
    struct V lv[2] = { one, two, 3 };
    struct { struct V v; int z; } ly = { 7 };
    struct one lt[2] = { 5, 6 };
    struct { char *d; } lp[2] = { &c };
    struct { char *d; int n; } lpd[3] = { &c, one, &d, two, "xyz" };
    struct V lw1[3] = { one, 2, [2] = 7, 8 };
    struct V lw2[3] = { [1].c = 4, 5, 6 };
    struct pair ld1 = { one, .b = 3, 4 };
    struct pair ld2 = { .a.c = two, 3, 4 };
    struct { union U u; int k; } lsu[2] = { 1, 2, 3, 4 };
    union W luw = { one, two };
    int lm[2][3] = { 1, 2, 3, 4 };
    int lm3[2][2][2] = { one, 2, 3, 4, 5 };
    int lmo[][2] = { 1, 2, 3 };
    struct S lss[2] = { "ab", one, "cde", two };
    struct S lsc[2] = { "ab", 1, 'c', 'd' };
    struct V lbv[3] = { { one }, 2, 3, { 4, 5 } };
    struct A laa[2] = { 1, 2, 3, 4, 5, 6 };
    struct B lbb[2] = { one, two, 3, 4 };
    struct V whole = { 8, 9 };
    /* An expression of the struct's own type initializes a whole element instead of its first
       member, so the values are 8/9 1/2 8/9. */
    struct V copies[3] = { whole, 1, 2, whole };
    struct pair copied_first = { whole, 3, 4 };
    struct pair copied_last = { 1, 2, whole };
    show_v("v", lv, 2);
    printf("y: %d %d %d\n", ly.v.a, ly.v.c, ly.z);
    printf("t: %d %d\n", lt[0].x, lt[1].x);
    printf("p: %d %d\n", lp[0].d == &c, lp[1].d == 0);
    printf("pd: %d %d %d %d %s %d\n", lpd[0].d == &c, lpd[0].n, lpd[1].d == &d, lpd[1].n, lpd[2].d, lpd[2].n);
    show_v("w1", lw1, 3);
    show_v("w2", lw2, 3);
    show_v("d1", &ld1.a, 2);
    show_v("d2", &ld2.a, 2);
    printf("su: %d %d %d %d\n", lsu[0].u.i, lsu[0].k, lsu[1].u.i, lsu[1].k);
    printf("uw: %d %d\n", luw.v.a, luw.v.c);
    printf("m: %d %d %d %d %d %d\n", lm[0][0], lm[0][1], lm[0][2], lm[1][0], lm[1][1], lm[1][2]);
    printf("m3: %d %d %d %d %d %d %d %d\n", lm3[0][0][0], lm3[0][0][1], lm3[0][1][0], lm3[0][1][1],
           lm3[1][0][0], lm3[1][0][1], lm3[1][1][0], lm3[1][1][1]);
    printf("mo: %d %d %d %d %d\n", (int)(sizeof lmo / sizeof lmo[0]), lmo[0][0], lmo[0][1], lmo[1][0], lmo[1][1]);
    show_s("ss", lss);
    show_s("sc", lsc);
    show_v("bv", lbv, 3);
    printf("aa: %d %d %d %d %d %d\n", laa[0].a[0], laa[0].a[1], laa[0].b, laa[1].a[0], laa[1].a[1], laa[1].b);
    printf("bb: %d %d %d %d\n", lbb[0].x, lbb[0].y, lbb[1].x, lbb[1].y);
    show_v("copies", copies, 3);
    show_v("copied_first", &copied_first.a, 2);
    show_v("copied_last", &copied_last.a, 2);
}

int main(void)
{
    show_statics();
    /* With 1 and 2 as arguments, the run-time values equal the constants of the static objects, so
       lines with the same label should print alike. */
    show_automatics(1, 2);
    return 0;
}
