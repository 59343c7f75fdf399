/* Arguments of 4 and 8 bytes (the values of compound assignments) pushed
   through a pointer that lies near the end of what stack-relative addressing
   reaches: the pointer moves up the stack with every word pushed, so it must
   be fetched before the push starts.  The frames of different sizes put the
   pointer at each offset of that edge. */
#include <stdio.h>

static long long wide = 0x1122334455667788LL;
static long narrow = 0x01020304L;
static int zero;

static long long add8(long long v) { return v + 1; }
static long add4(long v) { return v + 1; }

#define FRAME(N)                                                      \
  static int frame##N(void) {                                         \
    volatile char pad[N];                                             \
    long long *w = &wide;                                             \
    long *n = &narrow;                                                \
    pad[0] = 1;                                                       \
    return (add8(*w |= zero) == 0x1122334455667789LL) + (add4(*n |= zero) == 0x01020305L) + pad[0]; \
  }
FRAME(236) FRAME(238) FRAME(240) FRAME(241) FRAME(242) FRAME(243) FRAME(244)
FRAME(245) FRAME(246) FRAME(247) FRAME(248) FRAME(249) FRAME(250) FRAME(251)
FRAME(252) FRAME(253)

int main(void) {
  int ok = frame236() + frame238() + frame240() + frame241() + frame242() + frame243() +
           frame244() + frame245() + frame246() + frame247() + frame248() + frame249() +
           frame250() + frame251() + frame252() + frame253();
  printf("%d of 48\n", ok);
  return 0;
}
