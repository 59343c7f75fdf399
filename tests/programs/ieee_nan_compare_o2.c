/* ieee_nan_compare.c with the optimizer. */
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
    /* For a NaN only the 64 bit is set, so the expected result is exactly 64. */
    return r;
}
