/* expected: exit status 1; kd -O0: internal error 0 in line 175 of file machines/65816/machine.c
   (q *= 5, q * 1 and q += 1 as conditions compile; only the multiply by 1 fails) */
unsigned long long q = 3;
int main(void) { if (q *= 1) return 1; return 0; }
