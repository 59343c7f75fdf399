/* expected: exit status 1; kd -mtiny (-O0 and -O2) gives 0: storing the char through the near
   long pointer writes 0x0000ffcc, the high word is not sign-extended (large model is right); a short behaves the same: long *p = &l; *p = (short)-29828 gives 0x00008b7c */
char g2 = -52;
static void e8(long *p5) { *p5 = g2; }
int main(void) { long i = 0; e8(&i); return i == -52L; }
