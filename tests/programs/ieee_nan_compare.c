/* With IEEE floating point a NaN is unordered: every relational comparison
   with it is false and != is true, so a comparison cannot be turned into the
   complementary branch (not less is not the same as greater or equal). */
double zero = 0.0;

int main(void) {
    double n = zero / zero;
    int r = 0;
    if (n < 0) r |= 1;
    if (n > 0) r |= 2;
    if (n == n) r |= 4;
    if (!(n != n)) r |= 8;
    if (n <= 0) r |= 16;
    if (n >= 0) r |= 32;
    if (!(n < 0)) r |= 64;          /* true */
    while (n >= 1.0) { r |= 128; break; }
    return r;
}
