/* Small functions that each try different C constructs, among them 64-bit arithmetic, floating
   point, list walking, recursion, switch, bit-fields, goto and a variable-length array. Most stand
   alone. main calls three of them, stores the total in the static counter and returns its low
   byte, while varargs hands the same counter to printf. */
typedef unsigned int size_t;
struct node { int value; struct node *next; };
union word { unsigned int w; unsigned char b[2]; };
struct flags { unsigned a : 3, b : 5; int c : 4; };
extern int printf(const char *, ...);
static int counter;
long long big(long long a, long long b) { return a * b + (a >> 3) - b / 7; }
float fmix(float x, double y) { return x * 2.0f + (float)y; }
int sum(struct node *n) { int s = 0; while (n) { s += n->value; n = n->next; } return s; }
int fact(int n) { return n <= 1 ? 1 : n * fact(n - 1); }
int classify(int c) {
  switch (c) {
  case 'a': case 'e': case 'i': return 1;
  case 0: return -1;
  default: break;
  }
  return 0;
}
unsigned bits(struct flags *f) { f->a = 5; f->b++; return f->a + f->b + f->c; }
int loops(int n) {
  int i, t = 0;
  for (i = 0; i < n; i++) { if (i & 1) continue; t += i; }
  do { t--; } while (t > 100);
  /* From n = 10, t is 20 after the for loop, 19 after the do loop and 16 after these xors. */
  for (int j = 0; j < 3; ++j) t ^= j;
  goto done;
  t = 99;
done:
  return t;
}
int vla(int n) { int a[n]; int i; for (i = 0; i < n; i++) a[i] = i; return a[n - 1]; }
char *copy(char *d, const char *s) { char *r = d; while ((*d++ = *s++) != 0) ; return r; }
int logic(int a, int b, int c) { return (a && b) || (!c && a != b); }
int arr2(int m[3][4]) { return m[1][2] + sizeof m[0]; }
int varargs(void) { return printf("%d %s\n", counter, "x"); }
struct node make(int v) { struct node n = { v, 0 }; return n; }
unsigned long shifts(unsigned long x, int k) { x <<= k; x |= 1UL << 20; return x >> 2; }
/* The sum is 120 + 1 + 16 = 137. */
int main(void) { counter = fact(5) + classify('e') + loops(10); return counter & 0xff; }
