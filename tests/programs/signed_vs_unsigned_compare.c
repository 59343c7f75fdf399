/* A signed operand compared with an unsigned constant is converted to the
   unsigned type first: -2 is then a large value, never below 1UL. */
int at_most_one(int i) { return 1UL >= i; }
int below_zero(signed char c) { return c < 0UL; }          /* always 0 */
int above_zero(signed char c) { return (unsigned short)0 < c; }
int zero_above(signed char c) { return 0ULL > c; }          /* always 0 */
int equals_five(signed char c) { return c == 5UL; }

int main(void) {
    return at_most_one(-2) + below_zero(-5) * 2 + above_zero(-85) * 4 + zero_above(-6) * 8 +
           at_most_one(1) * 16 + equals_five(5) * 32;
}
