/* expected: exit status 0 (both tests false) (the signed operand converts to the unsigned type:
   (unsigned long)-52 < 0 is false). kd -O0 and -O2 give 1 for c < 0UL; for the char
   d < 0ULL only -O2 gives 1. Same family as ulong_const_left_cmp.c, ushort_zero_lt_char.c and
   ull_zero_gt_schar.c: a comparison of a signed variable with an unsigned constant is done
   as a signed comparison. */
int c = -52;
char d = -52;
int main(void) { return (c < 0UL) | ((d < 0ULL) << 1); }
