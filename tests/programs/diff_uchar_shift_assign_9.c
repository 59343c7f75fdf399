/* expected: exit status 0 (g2 promotes to int: 254 >> 9 is 0; any count 8 to 15 gives 0 as well,
   also for an array element); kd -O1 and -O2 give 1 (-O0 is
   right). kelp also warns 367 "shift count too large for data type", though the count is
   below the width of the promoted type. */
unsigned char g2 = 254;
int main(void) { g2 >>= 9; return g2; }
