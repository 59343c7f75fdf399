/* expected: exit status 0; kd -O0: internal error 0 in line 175 of file machines/65816/machine.c
   (-O2 compiles it). Same cause as ll_array_index.c, short_div_ull_const.c and
   ull_mul_assign_cond.c: at -O0 a 64-bit multiply or divide by a power of two becomes a
   64-bit shift, which gen_shift refuses (size > 4). */
static long long f12(void) { return 0; }
static void e23(void) { 2L * f12(); }
int main(void) { e23(); return 0; }
