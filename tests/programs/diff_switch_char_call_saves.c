/* expected: exit status 191 (g2.m2 = -6 ^ 16384 = 0xffffbffa); kd -O0 gives 255. The one-byte
   switch temporary at 3,s shifts the frame: both registers saved around the call of
   ___mulint16 (r1 and r0, the halves of the pointer g6+6) get the same slot 4,s, so the
   pointer comes back wrong and the xor goes elsewhere. */
struct S { long m0; unsigned short m1; long m2; unsigned short m3; };
struct S g2 = { 1226723681L, 4, -6L, 15 };
struct S g3 = { 0L, 48467, 1L, 26835 };
char g4 = -128;
unsigned g5[2] = { 20u, 50180u };
struct S *g6 = &g2;
int main(void) {
  int i16 = 0;
  switch ((unsigned char)0) {
  case 1: break;
  default: i16 /= g5[g3.m2 & 1];
  }
  g6->m2 ^= (g4 * g4);
  return (int)(g2.m2 >> 8) & 0xff;
}
