/* A volatile object is read even when the value is thrown away: every width, members,
   array elements, dereferences and bit-fields, in expression statements, casts to void,
   comma, ?:, && and || operands, empty if and loop bodies. Each read stays a test (or
   the IC that reads the value) after optimization. */
struct S { int a; volatile char c; unsigned bf : 3; long l; };
volatile int vi = 1;
volatile char vc;
volatile long vl;
volatile long long vll;
volatile float vf;
volatile double vd;
int *volatile vp;
volatile char big[300];
volatile int *p = &vi;
volatile struct S s;
struct S plain;
volatile unsigned char *volatile pp;
int other;

void statements(void)
{
    vi; vc; vl; vll; vf; vd; vp;
    (void)vi; (void)vl; (void)vll; (void)vd; (void)vp;
    big[0]; (void)big[1]; big[299];
    *p; (void)*p; p[3];
    s.a; s.c; s.bf; s.l; (void)s.a;
    plain.c;
    *pp;
}

void conditions(void)
{
    if (big[0] == 0);
    if (big[1]);
    if (vi);
    if (vl != 2);
    if (*p > 3) ; else ;
    while (vc == 1);
    for (vi; vc == 2; vl);
    do ; while (vc == 3);
}

void operators(int c)
{
    other++, vi, other++;
    vc, vl;
    c ? vi : vl;
    c ? (void)vc : (void)*p;
    vi && vc;
    vl || *p;
    (void)(vi == 0);
    vi == 0;
    (void)(vf < 1.0f);
    (int)vc;
    (char)vi;
}
