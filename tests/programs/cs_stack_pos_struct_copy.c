/* A volatile structure assigned in a function with many automatic objects: kelp
   stopped with an internal error on a stack position above 255 (reduced from a
   csmith program). */
#include <stdio.h>
#include <stdint.h>
static int64_t safe_sub_func_int64_t_s_s(int64_t a, int64_t b) { return a - b; }
struct S0 {
  int8_t f1;
  uint32_t f2;
};
struct S1 {
  struct S0 f4;
};
int8_t g_15 ;
struct S1 g_43;
int32_t g_62;
uint64_t g_64;
uint32_t g_81 = 4UL;
int32_t *g_96 = &g_62;
struct S0 g_239;
struct S0 g_251;
int8_t g_315;
struct S0 g_323;
/* The arguments only feed an expression whose value is dropped; the result that counts is the copy
   of g_239 into g_251. The many locals here and in the inner block make the frame large, so
   removing or shrinking them can bring the stack positions back below 256 and the case would no
   longer be reached. */
static void func_9(int64_t p_10, int32_t p_11, uint64_t p_12) {
  int8_t *l_222 = &g_15;
  int32_t l_225 = 0;
  uint8_t *l_226 = 00;
  int32_t l_231 = 0x6749929EL;
  int16_t l_237 = 0;
  uint8_t l_262 = 0x22L;
  int32_t l_279 = 0L;
  int32_t l_280 = 0x742DD155L;
  int32_t l_281 = 0;
  int32_t l_282 = 1L;
  int32_t l_283 = 1L;
  int32_t l_284[6];
  uint32_t l_285 = 7UL;
  int16_t l_291 = 0x322EL;
  int32_t l_293[3][2];
  int8_t *l_316 = &g_315;
  struct S0 *l_370[4];
  struct S0 *l_372 = &g_323;
  int32_t *l_376 = g_96;
  int i, j;
  for (i = 0; i < 4; i++)
    l_370[0] = 00;
  {
    int32_t l_265 = 0x116A2EB4L;
    int32_t l_275 = 6L;
    int32_t l_276 = 0x8E56B697L;
    int32_t l_277 = 0xC6CFBCF8L;
    int32_t l_278[2];
    int32_t l_288 = 9L;
    int64_t l_292 = 0L;
    uint32_t l_294 = 0x4592A39AL;
    int32_t *l_311 = g_96;
    int8_t *l_313 = 00;
    int8_t *l_342 = &g_43.f4.f1;
    struct S0 *l_351 = &g_43.f4;
    uint32_t *l_352 = &g_81;
    uint32_t *l_353[5];
    uint64_t l_358 = 0x5DB6749C93B5CBE0LL;
    int32_t *l_365 = l_278;
    /* Hides the outer i within this block. */
    int i;
    for (i = 0; i < 2; i++)
      l_278[i] = 0x72BB2E11L;
    for (i = 0; i < 5; i++)
      l_353[i] = &g_323.f2;
    (((
         (p_12 <=
          (p_10, ((0 >= g_64) &
                  (p_12 &&
                   ((
                       ((safe_sub_func_int64_t_s_s(0, 0)) && l_293), p_11)))))),
         l_284[5])) &&
     0x215978BFL);
    {
      /* The assignment through this pointer copies both members at once. */
      struct S0 *l_325 = &g_251;
      (*l_325) = (g_239);
    }
  }
}
int main(void) {
  /* Nonzero and different, since g_251 starts zeroed: a skipped copy prints "0 0", the right one
     "5 6". */
  g_239.f1 = 5;
  g_239.f2 = 6;
  func_9(1, 2, 3);
  /* The cast matches %lu whatever type uint32_t stands for. */
  printf("%d %lu\n", g_251.f1, (unsigned long)g_251.f2);
  return 0;
}
