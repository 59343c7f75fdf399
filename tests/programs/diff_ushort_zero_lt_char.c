/* expected: exit status 1 ((unsigned short)0 promotes to unsigned int, l to int, so the
   comparison is unsigned: 0 < 65451); kd -O0 and -O2 give 0 (compared as signed) */
char l = -85;
int main(void) { return (unsigned short)0 < l; }
