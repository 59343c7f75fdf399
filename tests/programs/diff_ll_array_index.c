/* expected: exit status 7 (a[1]); kd -O0: internal error 0 in line 175 of file machines/65816/machine.c (gen_shift: the 64-bit index scaled by a shift) */
long long q = 1;
int a[2] = { 5, 7 };
int main(void) { long long i = q; return a[i]; }
