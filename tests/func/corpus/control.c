/* Control flow: switch tables, goto, nested loops, recursion, function
   pointers, varargs calls, variable-length arrays, static locals. */
int printf(const char *fmt, ...);
int sum_all(int n, ...);

/* BLUE follows GREEN and is 6. */
enum color { RED, GREEN = 5, BLUE };

const char *color_name(enum color c) {
  switch (c) {
    case RED: return "red";
    case GREEN: return "green";
    case BLUE: return "blue";
    default: return "?";
  }
}

int classify(int c) {
  switch (c) {
    case 'a': case 'e': case 'i': case 'o': case 'u':
      return 1;
    case ' ':
    case '\t':
      return 2;
    case 0:
      /* Leaves the switch for the return 0 at the end. */
      break;
    default:
      if (c >= '0' && c <= '9') return 3;
      return 4;
  }
  return 0;
}

int find2(int m[4][4], int v, int *row, int *col) {
  for (int i = 0; i < 4; i++)
    for (int j = 0; j < 4; j++)
      if (m[i][j] == v) {
        *row = i;
        *col = j;
        /* Leaves both loops at once. Without a match, row and col stay unwritten. */
        goto found;
      }
  return 0;
found:
  return 1;
}

int ackermann(int m, int n) {
  if (m == 0) return n + 1;
  if (n == 0) return ackermann(m - 1, 1);
  return ackermann(m - 1, ackermann(m, n - 1));
}

typedef int (*binop)(int, int);
static int add(int a, int b) { return a + b; }
static int sub(int a, int b) { return a - b; }
static int mul(int a, int b) { return a * b; }

int apply_all(int a, int b) {
  static const binop ops[] = {add, sub, mul};
  int r = 0;
  /* For 3 and 4 this adds 7, -1 and 12, giving 18. */
  for (unsigned i = 0; i < sizeof ops / sizeof ops[0]; i++) r += ops[i](a, b);
  return r;
}

int counter(void) {
  /* Starts at 0 and keeps its value between calls, so the first call returns 1. */
  static int calls;
  return ++calls;
}

void report(int a, long b, double c, const char *s) {
  printf("%d %ld %f %s\n", a, b, c, s);
  printf("%5.2f|%-4d|%x|%c\n", c, a, (unsigned)a, 'q');
}

int varargs_user(void) { return sum_all(3, 1, 2, 3) + sum_all(0); }

int histogram(const unsigned char *data, int n, int buckets) {
  /* The array size is set at run time, so buckets must be positive; it is also the divisor below. */
  int counts[buckets];
  int best = 0;
  for (int i = 0; i < buckets; i++) counts[i] = 0;
  for (int i = 0; i < n; i++) counts[data[i] % buckets]++;
  /* The strict comparison below lets the lowest bucket win a tie. */
  for (int i = 1; i < buckets; i++)
    if (counts[i] > counts[best]) best = i;
  return best;
}

int matrix_trace(int n, int m[n][n]) {
  int t = 0;
  for (int i = 0; i < n; i++) t += m[i][i];
  return t;
}

void bubble_sort(int *a, int n) {
  int swapped;
  do {
    swapped = 0;
    for (int i = 1; i < n; i++) {
      if (a[i - 1] > a[i]) {
        int t = a[i - 1];
        a[i - 1] = a[i];
        a[i] = t;
        swapped = 1;
      }
    }
    /* Each pass moves the largest remaining value to the end, so the next pass can stop one
       element earlier. */
    n--;
  } while (swapped);
}

/* a must be in ascending order. With duplicates, the index returned is that of whichever match is
   probed first. */
int binary_search(const int *a, int n, int key) {
  int lo = 0, hi = n - 1;
  while (lo <= hi) {
    /* Written this way because lo + hi could overflow. */
    int mid = lo + (hi - lo) / 2;
    if (a[mid] == key) return mid;
    if (a[mid] < key) lo = mid + 1;
    else hi = mid - 1;
  }
  return -1;
}

int collatz_steps(unsigned long n) {
  int steps = 0;
  while (n != 1) {
    n = (n & 1) ? 3 * n + 1 : n / 2;
    /* Bounds the loop for values that do not reach 1 soon. n = 0 stays 0, for example, and returns
       1001. */
    if (++steps > 1000) break;
  }
  return steps;
}

int skip_odd_sum(const int *a, int n) {
  int s = 0;
  for (int i = 0; i < n; i++) {
    if (a[i] & 1) continue;
    s += a[i];
  }
  return s;
}

int main(void) {
  int m[4][4] = {{1, 2, 3, 4}, {5, 6, 7, 8}};
  int r, c;
  int sorted[] = {5, 3, 9, 1};
  /* The sort has to come before the binary search below, which then finds 9 at index 3 of {1, 3,
     5, 9}. */
  bubble_sort(sorted, 4);
  report(find2(m, 7, &r, &c), (long)r * c, 1.5, color_name(BLUE));
  return binary_search(sorted, 4, 9) + apply_all(3, 4) + counter() + classify('e') + varargs_user();
}
