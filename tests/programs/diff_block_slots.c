/* Variables of a closed block and the variables after it: the optimizer may
   carry a value out of its block (a copy propagated to a later use), so the
   later variables must not reuse the closed block's frame space. */
int printf(const char *, ...);

unsigned long long g2 = 5;
unsigned long long g3 = 2848051331937880750ULL;
int sink(unsigned long long v) { return (int)v; }
static void pq(unsigned long long v) { printf("%08lx%08lx\n", (unsigned long)(v >> 32), (unsigned long)v); }

static int sibling_blocks(void) {
  unsigned long long v = 3;
  { unsigned long long t = g2 + 1; v = t; }
  { unsigned long long u = g2 * 3; sink(u); }
  return v == 6;
}

int main(void) {
  unsigned long long l7 = 3;
  unsigned long long l8 = 0xf0754533e6848911ULL;
  long l9 = 1;
  { unsigned long long t = g2 + 1; l7 = t; }
  { unsigned long long u = g2 * 3; sink(u); }
  /* The temporary of ?: belongs to the block of the if. */
  if (g2) {
    l8 = g3 ? 0ULL : (signed char)1;
  }
  pq(1ULL);
  {
    long inner = l9 + 41;
    l9 = inner;
  }
  {
    long other = -1;
    for (int i = 0; i < 3; i++) other += sink(g2);
    sink((unsigned long long)other);
  }
  pq(l7);
  pq(l8);
  printf("%ld\n", l9);
  printf("%d\n", sibling_blocks());
  return 0;
}
