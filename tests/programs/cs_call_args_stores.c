/* An argument list whose first (64-bit) argument lies far up the stack: the register
   pushed for the temporary that addresses it was pulled in the wrong order with the
   accumulator, the second argument got the wrong upper word at -O1 and -O4, g_17
   stayed 0 and the csmith program (seed 1746) looped for ever. */
#include <stdio.h>
#include <stdint.h>
#include <limits.h>

static uint64_t add64(uint64_t a, uint64_t b) { return a + b; }
/* A zero divisor, or INT64_MIN by -1, whose quotient overflows, gives back the dividend instead of
   dividing. */
static int64_t mod64(int64_t a, int64_t b) {
    return (b == 0 || (a == INT64_MIN && b == -1)) ? a : a % b;
}
static uint16_t shr16(uint16_t a, unsigned int n) { return n >= 32 ? a : a >> n; }

static const uint32_t g_5 = 0x304B25B3L;
        static int32_t g_17 = 0x13245616L;
        static int32_t * const  volatile g_16 = &g_17;
        static uint16_t g_27 = 0x21ECL;
        static uint32_t g_55 = 0x3DB47DC4L;
        static uint32_t g_57 = 0x1ED30906L;
        static int32_t *g_65 = &g_17;
        /* Starts zeroed and nothing writes to it, so func_12 passes 0 both as the divisor of mod64
           and as p_20. */
        static uint16_t g_67[3][2] ;
        static uint16_t *g_66 = &g_67[0][0];
        static int32_t g_69 = 0x46B77D86L;
        static int32_t * const g_68[1][5] ;
        static uint64_t g_104 = 18446744073709551612UL;
        
        static uint8_t g_143 ;
        static int64_t g_147 ;
        
        
        static const int64_t ** volatile g_182 ;
        static uint32_t *g_297 ;
        static uint64_t *g_314 ;
        static const int8_t  func_12(uint32_t  p_13);
        static int32_t  func_18(int64_t  p_19, uint64_t  p_20, uint8_t  p_21, uint8_t  p_22, int32_t * const  p_23);
        static int32_t  func_32(uint16_t * p_33, int32_t * const  p_34);
        static uint16_t * func_35(uint8_t  p_36);
        /* With p_13 = 1, the nested stores set g_55 and g_57 to 1. func_32 returns 0, so 0 < 0
           makes the mask 0 while g_27 still drops by one; mod64 then returns that 0 because its
           divisor is 0. func_18 thus receives 0, 0, 1, 1 and the address of g_69. */
        static const int8_t  func_12(uint32_t  p_13) {
            int32_t l_15 = 0;
           uint16_t *l_26 = &g_27;
           int32_t *l_37 = &g_17;
           int32_t **l_38 = &l_37;
           int32_t l_49 = 0;
           uint16_t l_52[4][5] ;
           uint8_t l_53 = 1UL;
           uint32_t *l_54 = &g_55;
           uint32_t *l_56 = &g_57;
           /* Target of func_18's result, so g_69 goes from its nonzero start to 0 once the call
              has returned. */
           int32_t * const l_78 = &g_69;
           (*l_78) = func_18((mod64((((*l_26)--) & (shr16((func_32(func_35((((((l_15 <= (((0 != ((((*l_56) = ((*l_54) = (0 < (*g_16)))) < 0) , &g_17)) == g_17) || g_17)) != p_13) || 0) >= g_5) != 0xB5F732BC12A55B90LL)), g_68[0][3]) < 0), 0))), g_67[1][0])), g_67[2][1], p_13, p_13, l_78);
           return g_67[0][1];
       }
        static int32_t  func_18(int64_t  p_19, uint64_t  p_20, uint8_t  p_21, uint8_t  p_22, int32_t * const  p_23) {
           int32_t l_80 = 1L;
           uint16_t **l_98 = 00;
           uint32_t *l_101 = &g_57;
           uint16_t **l_102 = 00;
           uint64_t *l_103 = &g_104;
           /* The condition is 0, so the body never runs and control goes straight on to the store
              through g_65. */
           for (l_80 = 0;
       0;
       ++l_80)     ;
           (*g_65) = ((0 , p_20) <= p_21);
           return 0;
       }
        /* Ignores both pointers, so the null taken from g_68 is never followed. */
        static int32_t  func_32(uint16_t * p_33, int32_t * const  p_34) {
           return 0;
       }
        static uint16_t * func_35(uint8_t  p_36) {
           return g_66;
       }
        int main(void) {
    func_12(1);
    /* Prints "1 0". The 1 is 0 <= 1, compared in 64 bits in func_18: any stray bit in the upper
       word of p_20 would make it 0. */
    printf("%ld %ld\n", (long)g_17, (long)g_69);
    return 0;
}
