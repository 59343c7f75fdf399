/* A long long index is scaled by a multiplication that stays a call of the
   64-bit routine (a shift would need a routine too), so the value kept in the
   64-bit registers across it is saved. */
long long g2[2] = { -8LL, 5LL };
long long g5 = 2LL;
unsigned u = 65516u;
unsigned long long q = 6;
long long g[4] = { 1, 2, 3, 4 };

int main(void) {
    unsigned long long r = u | g2[g5 & 1];    /* ...fffc */
    unsigned l = 19;
    unsigned long long s = l * (g[q & 3] | 0ULL);   /* 19 * 3 = 57 */
    return (int)(r & 0xff) - 200 + (int)s;          /* 52 + 57 = 109 */
}
