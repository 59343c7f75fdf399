/* Bit-fields of enumerations without negative enumerators are unsigned: every
   enumerator of a field just wide enough for it reads back as itself (an
   enumeration with a negative enumerator keeps signed fields). */
#include <stdio.h>

enum four { A, B, C, D };
enum eight { E0, E7 = 7 };
enum with_negative { NEG = -2, POS = 1 };

struct fields {
    enum four f : 2;
    enum eight e : 3;
    enum with_negative n : 2;
    enum { X0, X1, X2, X3 } x : 2;
};

static struct fields initialized = { D, E7, NEG, X3 };

static int describe(enum four v)
{
    switch (v) {
    case A: return 'A';
    case B: return 'B';
    case C: return 'C';
    case D: return 'D';
    }
    return '?';
}

static void store(struct fields *p, enum four f, enum eight e)
{
    p->f = f;
    p->e = e;
}

int main(void)
{
    struct fields s;
    int i, ok = 0;
    for (i = A; i <= D; ++i) {
        s.f = (enum four)i;
        ok += s.f == i;
        putchar(describe(s.f));
    }
    putchar('\n');
    store(&s, D, E7);
    s.n = NEG;
    s.x = X3;
    printf("round trip %d of 4\n", ok);
    printf("auto %d %d %d %d %d\n", s.f == D, s.e == E7, s.n == NEG, s.x == X3, (int)s.f + (int)s.e);
    printf("static %d %d %d %d\n", initialized.f == D, initialized.e == E7, initialized.n == NEG,
           initialized.x == X3);
    printf("values %d %d %d %d\n", (int)initialized.f, (int)initialized.e, (int)initialized.n, (int)initialized.x);
    s.n = POS;
    printf("positive %d\n", s.n == POS);
    return 0;
}
