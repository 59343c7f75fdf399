/* Loop-invariant code motion: what may leave a loop and what must stay.
   Every function computes its result both ways the loop can be run: not at
   all, once, and many times. */
#include <stdio.h>

int g, g2, calls;
int table[8] = {1, 2, 3, 4, 5, 6, 7, 8};
volatile int vol = 5;

/* A division by a variable that is zero when the loop does not run. */
int zero_trip(int n, int a, int b) {
  int i, r = 0;
  for (i = 0; i < n; i++) r += a / b + i;
  return r;
}

/* The division only runs when its divisor is not zero. */
int guarded_division(int n, int a, int d) {
  int i, r = 0;
  for (i = 0; i < n; i++) {
    if (d != 0) r += a / d;
    else r++;
  }
  return r;
}

/* The exit test comes before the invariant code: with n == 0 neither the
   store to g nor the division may happen. */
int exit_first(int n, int a, int d) {
  int i = 0, q = 0;
  for (;;) {
    if (i >= n) break;
    g = a * 4;
    q += a % d;
    i++;
  }
  return q;
}

/* x is read before its invariant definition: the first iteration sees the
   value from before the loop. */
int read_before_definition(int n, int y) {
  int i, x = 1, s = 0;
  for (i = 0; i < n; i++) {
    s = s * 3 + x;
    x = y * 2;
  }
  return s + x;
}

/* x = y * 4 is the classic: computed once before the loop. */
int times_four(int n, int y) {
  int i, x = 0, s = 0;
  for (i = 0; i < n; i++) {
    x = y * 4;
    s += x + i;
  }
  return s + x;
}

/* Invariant through a pointer that nothing in the loop writes through. */
int through_pointer(const int *p, int n, int k) {
  int i, s = 0;
  for (i = 0; i < n; i++) s += *p * k + table[i & 7];
  return s;
}

/* The loop writes through another pointer to the same object. */
int aliased_store(int *p, int *q, int n) {
  int i, s = 0;
  for (i = 0; i < n; i++) {
    s += *p * 2;
    *q = i + 1;
  }
  return s;
}

void bump(void) {
  g++;
  calls++;
}

/* A call changes the global that the loop reads. */
int call_changes(int n) {
  int i, s = 0;
  g = 10;
  for (i = 0; i < n; i++) {
    bump();
    s += g * 3;
  }
  return s;
}

/* A volatile object is read every time. */
int volatile_reads(int n) {
  int i, s = 0;
  for (i = 0; i < n; i++) s += vol * 2;
  return s;
}

/* Invariants of the inner loop, of the outer loop, and of both. */
int nested(int n, int m, int a, int b) {
  int i, j, s = 0;
  for (i = 0; i < n; i++) {
    int t = i * a;
    for (j = 0; j < m; j++) s += t + b * 7 + (a ^ b) + j;
  }
  return s;
}

/* The invariant value is used after an early exit by goto and by break. */
int early_exits(int n, int y) {
  int i, x = -1, s = 0;
  for (i = 0; i < n; i++) {
    x = y * 3;
    if (x + i > 20) goto done;
    s += x;
  }
  return s * 100 + x;
done:
  return -(s * 100 + x);
}

int break_before_store(int n, int y) {
  int i;
  g2 = -7;
  for (i = 0; i < n; i++) {
    if (i == 2) break;
    g2 = y + 1;
  }
  return g2;
}

/* A loop entered in the middle by a goto is left alone. */
int entered_in_middle(int n, int y) {
  int i = 0, s = 0;
  if (n > 5) goto inside;
  while (i < n) {
    s += y * 5;
  inside:
    s += y << 2;
    i++;
  }
  return s;
}

/* A conditional definition of a local used after the loop. */
int conditional_definition(int n, int y) {
  int i, x = 9;
  for (i = 0; i < n; i++)
    if (i == 3) x = y * 6;
  return x;
}

/* Pointer arithmetic on an invariant base. */
long pointer_arith(int n, int k) {
  int i;
  long s = 0;
  for (i = 0; i < n; i++) {
    const int *p = &table[k];
    s += p[i & 3] * (long)(k + 1);
  }
  return s;
}

int main(void) {
  int cell = 4, other = 9;
  printf("zero_trip %d %d %d\n", zero_trip(0, 5, 0), zero_trip(1, 9, 2), zero_trip(6, -20, 3));
  printf("guarded %d %d %d\n", guarded_division(0, 5, 0), guarded_division(4, 9, 0), guarded_division(4, 9, 2));
  g = 77;
  printf("exit_first %d", exit_first(0, 5, 0));
  printf(" g=%d", g);
  printf(" %d", exit_first(3, 7, 4));
  printf(" g=%d\n", g);
  printf("before %d %d %d\n", read_before_definition(0, 4), read_before_definition(1, 4), read_before_definition(4, 4));
  printf("times_four %d %d %d\n", times_four(0, 3), times_four(1, 3), times_four(5, -3));
  printf("pointer %d %d\n", through_pointer(&cell, 0, 3), through_pointer(&cell, 9, 3));
  cell = 4;
  printf("aliased %d", aliased_store(&cell, &cell, 5));
  cell = 4;
  printf(" %d %d\n", aliased_store(&cell, &other, 5), other);
  calls = 0;
  printf("calls %d", call_changes(0));
  printf(" %d", call_changes(4));
  printf(" calls=%d g=%d\n", calls, g);
  printf("volatile %d %d\n", volatile_reads(0), volatile_reads(3));
  printf("nested %d %d %d\n", nested(0, 3, 2, 5), nested(3, 0, 2, 5), nested(4, 5, 3, -2));
  printf("exits %d %d %d\n", early_exits(0, 2), early_exits(4, 2), early_exits(5, 6));
  printf("break %d", break_before_store(0, 3));
  printf(" %d", break_before_store(1, 3));
  printf(" %d\n", break_before_store(5, 8));
  printf("middle %d %d %d\n", entered_in_middle(0, 1), entered_in_middle(3, 2), entered_in_middle(8, 1));
  printf("conditional %d %d %d\n", conditional_definition(0, 2), conditional_definition(3, 2), conditional_definition(9, 2));
  printf("pointer_arith %ld %ld\n", pointer_arith(0, 2), pointer_arith(7, 3));
  return 0;
}
