/* expected: exit status 0 (i converts to unsigned long 0xfffffffe, 1 >= that is false);
   kd -O0 and -O2 give 1. With a variable on the left (x >= i, x = 1UL) the result is right. */
int i = -2;
int main(void) { return 1UL >= i; }
