/* Increments, decrements and compound assignments of signed and unsigned
   bit-fields: the value of the expression and the field afterwards.  The
   old value of a postfix step and the stored value of a prefix step or an
   assignment must survive the store into the field.  Exits with the number
   of the first failed check, 0 when all pass. */
struct S {
  /* Three signed bits hold -4 to 3, so 3 + 1 is stored as binary 100 and reads back as -4. */
  int a : 3;
  unsigned b : 3;
  int c : 5;
  unsigned d : 4;
  long e : 7;
  /* The largest value is 0xFFFFF, which does not fit a 16-bit int, so its checks go through the
     long w. */
  unsigned long f : 20;
  char g : 3;
  unsigned char h : 2;
} s, arr[3];
/* Aliases s, so ps->a and s.a are the same field. */
struct S *ps = &s;
int ints[4];
long longs[3];

/* Checks are numbered from 1 in the order they run, and only the first failure is kept; inserting
   a check renumbers those after it. */
int failed, checks;
static void check(long got, long want) {
  ++checks;
  if (got != want && !failed) failed = checks;
}

struct S *get(int i) { return &arr[i]; }
int *gi(int i) { return &ints[i]; }
long *gl(int i) { return &longs[i]; }

static void steps(void) {
  int v;
  long w;
  s.a = 3; v = s.a++; check(v, 3); check(s.a, -4);
  /* A prefix step yields the value as stored in the field, -4, not the sum 4. */
  s.a = 3; v = ++s.a; check(v, -4); check(s.a, -4);
  s.a = -4; v = s.a--; check(v, -4); check(s.a, 3);
  s.a = -4; v = --s.a; check(v, 3); check(s.a, 3);
  /* Unsigned fields wrap modulo their width: 7 + 1 gives 0 in three bits. */
  s.b = 7; v = s.b++; check(v, 7); check(s.b, 0);
  s.b = 7; v = ++s.b; check(v, 0); check(s.b, 0);
  s.b = 0; v = s.b--; check(v, 0); check(s.b, 7);
  s.b = 0; v = --s.b; check(v, 7); check(s.b, 7);
  s.c = 15; v = s.c++; check(v, 15); check(s.c, -16);
  s.d = 9; v = s.d--; check(v, 9); check(s.d, 8);
  s.e = 63; w = s.e++; check(w, 63); check(s.e, -64);
  s.e = -64; w = --s.e; check(w, 63); check(s.e, 63);
  s.f = 0xFFFFFL; w = s.f++; check(w, 0xFFFFFL); check(s.f, 0);
  s.f = 0; w = --s.f; check(w, 0xFFFFFL); check(s.f, 0xFFFFFL);
  s.g = 3; v = s.g++; check(v, 3); check(s.g, -4);
  s.g = -4; v = s.g--; check(v, -4); check(s.g, 3);
  s.h = 3; v = s.h++; check(v, 3); check(s.h, 0);
  s.h = 0; v = --s.h; check(v, 3); check(s.h, 3);
  ps->a = 1; ps->a++; check(ps->a, 2); ++ps->a; check(ps->a, 3); ps->a++; check(ps->a, -4);
}

static void compound_assignments(void) {
  int v;
  long w;
  /* 5 + 12 = 17 is beyond the five-bit maximum of 15 and wraps to 17 - 32 = -15. */
  s.c = 5; v = (s.c += 12); check(v, -15); check(s.c, -15);
  s.c = 5; v = (s.c -= 7); check(v, -2); check(s.c, -2);
  s.c = 5; v = (s.c *= 4); check(v, -12); check(s.c, -12);
  /* Division truncates toward zero, so -9 / 2 is -4 and the remainder by 4 below is -1. */
  s.c = -9; v = (s.c /= 2); check(v, -4); check(s.c, -4);
  s.c = -9; v = (s.c %= 4); check(v, -1); check(s.c, -1);
  s.c = 3; v = (s.c <<= 3); check(v, -8); check(s.c, -8);
  s.c = -8; v = (s.c >>= 1); check(v, -4); check(s.c, -4);
  s.c = 6; v = (s.c |= 9); check(v, 15); check(s.c, 15);
  s.c = 6; v = (s.c &= -3); check(v, 4); check(s.c, 4);
  s.c = 6; v = (s.c ^= 27); check(v, -3); check(s.c, -3);
  s.d = 15; v = (s.d += 3); check(v, 2); check(s.d, 2);
  s.d = 1; v = (s.d -= 3); check(v, 14); check(s.d, 14);
  /* 10 + 60 = 70 wraps in seven bits to 70 - 128 = -58. */
  s.e = 10; w = (s.e += 60); check(w, -58); check(s.e, -58);
  s.a = 2; v = (s.a = 9); check(v, 1); check(s.a, 1);
  s.a = 0; v = (s.a = 6); check(v, -2); check(s.a, -2);
  /* Neighbouring fields must be untouched. b and h still hold what steps() left, so that function
     has to run first. */
  check(s.b, 7); check(s.d, 14); check(s.h, 3);
}

/* Fields and objects reached through pointers that calls return. */
static void through_pointers(void) {
  int v, i = 1;
  long w;
  ps->a = 3; v = ps->a++ + 10; check(v, 13); check(ps->a, -4);
  ps->c = -16; v = ps->c-- * 2; check(v, -32); check(ps->c, 15);
  get(1)->a = 3; v = get(1)->a++; check(v, 3); check(arr[1].a, -4);
  v = ++get(1)->a; check(v, -3); check(arr[1].a, -3);
  arr[i].c = 10; v = (arr[i].c += 7); check(v, -15); check(arr[1].c, -15);
  /* -15 - 2 = -17 wraps to 15, and the addition uses this stored value: 16. */
  v = (get(i)->c -= 2) + 1; check(v, 16); check(arr[1].c, 15);
  arr[i + 1].b = 6; v = arr[i + 1].b++ * 3; check(v, 18); check(arr[2].b, 7);
  /* The old value 7 gives 21, while the field wraps to 0. */
  v = arr[i + 1].b++ * 3; check(v, 21); check(arr[2].b, 0);
  get(2)->e = -1; w = get(2)->e--; check(w, -1); check(arr[2].e, -2);
  get(2)->f = 5; w = (get(2)->f *= 3); check(w, 15); check(arr[2].f, 15);
  ints[1] = 5; v = (*gi(1))++; check(v, 5); check(ints[1], 6);
  v = ++*gi(1); check(v, 7); check(ints[1], 7);
  v = (*gi(i) += 10) * 2; check(v, 34); check(ints[1], 17);
  v = (*gi(i) <<= 2); check(v, 68); check(ints[1], 68);
  longs[2] = 100000L; w = (*gl(2))++; check(w, 100000L); check(longs[2], 100001L);
  w = (*gl(2) -= 200001L); check(w, -100000L); check(longs[2], -100000L);
  /* Never assigned, so these still hold their static zero unless a store spilled into a neighbour. */
  check(arr[0].a, 0); check(arr[1].b, 0); check(arr[2].a, 0);
}

int main(void) {
  steps();
  compound_assignments();
  through_pointers();
  return failed;
}
