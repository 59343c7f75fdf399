/* -size sets the unroll limit to 0: the counted loop stays a loop; once
   strength reduction leaves its counter to the exit test alone, it counts
   down to zero. */
int a[10];

void clear(void) {
  int i;
  for (i = 0; i < 10; i++) a[i] = 0;
}
