/* A value stored through a pointer is not reused for a later read through
   the pointer once the object it may point to was written directly (a
   global, a static or a local whose address was taken). */
int printf(const char *, ...);

short g2 = 3201;
short *g4 = &g2;
static long s1 = 100;
unsigned char c3 = 224;
unsigned char *c5 = &c3;

static void through_parameter(short *p) {
  (*p)--;
  --g2;
  (*p)++;
}

static void static_target(long *p) {
  *p = 7;
  s1 = 9;
  *p += 1;
}

static int local_target(void) {
  int x = 1;
  int *p = &x;
  int *volatile hide = p; /* the optimizer does not see where p points */
  p = hide;
  *p = 5;
  x = 6;
  return *p;
}

int main(void) {
  (*g4)--;
  --g2;
  (*g4)++;
  printf("%d\n", g2);
  through_parameter(&g2);
  printf("%d\n", g2);
  static_target(&s1);
  printf("%ld\n", s1);
  ++(*c5);
  c3--;
  printf("%d %d\n", c3, *c5);
  printf("%d\n", local_target());
  return 0;
}
