/* Compound literals outside functions are static objects whose addresses are
   constants; inside a function they are automatic. */
struct pair { int a, b; };
int *numbers = (int[]){1, 2, 3};
int *second = (int[]){4, 5} + 1;
struct pair *pair = &(struct pair){6, 7};
int *element = &(int[]){8, 9}[1];
int x;
int *runtime = (int[]){x};
void f(void) {
  static int *local = (int[]){1};
  int *automatic = (int[]){x, 2};
  x = *local + *automatic;
}
