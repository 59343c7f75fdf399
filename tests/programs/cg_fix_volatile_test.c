/* Tests and compares of volatile objects whose branch has nothing to do:
   the object is still read, and no branch is needed. */
#include <stdio.h>

volatile int w;
volatile long wl = 5;
volatile char wc = 3;
volatile float wf = 1.5f;
volatile double wd = 2.5;
volatile long long wll = 7;
int *volatile wp;

int f_or(void) { return w || 1; }
int f_and(void) { return wl && 0; }
int f_char(void) { return wc || 1; }
int f_float(void) { return wf || 1; }
int f_double(void) { return wd && 0; }
int f_llong(void) { return wll || 1; }
int f_pointer(void) { return wp || 1; }

int main(void) {
  volatile int r = 1;
  volatile long rl = 2;
  volatile char big[300];
  volatile int far_up;
  big[0] = 0;
  far_up = 4;
  if (r) ;
  if (r == 1) ;
  if (rl < 3) ;
  if (wc > 2) ;
  if (far_up) ;
  if (big[0] == 0) ;
  if (wf < 2.0f) ;
  if (wd != 0.0) ;
  int sum = f_or() + f_and() + f_char() + f_float() + f_double() + f_llong() + f_pointer();
  printf("%d %d %ld\n", sum, r, (long)rl);
  return sum == 5 ? 0 : 1;
}
