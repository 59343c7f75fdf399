/* expected: exit status 252 (65516 | -8 = ...fffc); kd -O0 gives 248. The 64-bit index g5 & 1
   is scaled with a call of ___lslint64, whose result in btmp0 replaces the widened u that
   btmp0 still holds for the following ___orint64 (it was saved around ___andint64 but not
   around the shift). -O2 is right. Also: unsigned l = 19; l * (g[q & 3] | 0ULL) with an
   unsigned long long q gives 254 instead of 237 at -O0. */
long long g2[2] = { -8LL, 5LL };
long long g5 = 2LL;
unsigned u = 65516u;
int main(void) {
  unsigned long long r = u | g2[g5 & 1];
  return (int)(r & 0xff);
}
