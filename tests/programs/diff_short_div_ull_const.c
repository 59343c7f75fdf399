/* expected: exit status 95 (1530 / 16); kd -O0: internal error 0 in line 175 of file
   machines/65816/machine.c (-O1 and -O2 give 95) */
short g2 = 1530;
int main(void) { return (int)(g2 / 16ULL); }
