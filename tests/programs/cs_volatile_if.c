/* Conditions that read volatile objects and whose branches are empty: the
   reads stay and the program runs (csmith programs at -O0 and -O4 stopped with an
   internal error). */
#include <stdio.h>

volatile int g = 1;
volatile unsigned char c = 2;

int main(void) {
    int n = 0;
    if (g) {
    }
    if (c) {
    } else {
    }
    if (g && c) {
    }
    g ? (void)0 : (void)0;
    n += g != 0;
    printf("%d\n", n);
    return 0;
}
