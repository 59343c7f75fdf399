/* With -unroll-size=40 the six ICs of this loop give the factor
   (40 - 6 - 2) / 12 = 2: the one remaining iteration of 25 runs before a
   loop of two copies. */
int a[32];

void fill(void) {
  int i;
  for (i = 0; i < 25; i++) a[i] = i;
}

/* A loop that partial unrolling made is not unrolled again: its counter,
   used for nothing else, keeps one step for the group of copies and then counts
   down to zero. */
volatile int ticks;

void tick(void) {
  int i;
  for (i = 0; i < 300; i++) ticks++;
}
