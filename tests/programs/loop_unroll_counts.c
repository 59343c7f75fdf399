/* Counting loops with constant start, end and step: complete and partial
   unrolling, every comparison and direction, counts around the unroll
   factor, the counter's value after the loop, and loops that must stay. */
#include <stdio.h>

/* Runs loops with constant bounds and prints each one's result, usually built from the final
   counter, beside a hash of the start of buf. main clears buf once and later loops add to or xor
   what earlier ones left, so the calls must keep their order for the printed hashes to hold. */
unsigned char buf[300];
int calls;

/* Base-3 rolling hash, so a byte stored at the wrong index changes the result as well as a wrong
   value; n == 0 gives 0. */
static unsigned sum(int n) {
  unsigned s = 0;
  int i;
  for (i = 0; i < n; i++) s = s * 3u + buf[i];
  return s;
}

static void clear(void) {
  int i;
  for (i = 0; i < 300; i++) buf[i] = 0;
}

static void note(int i) { calls += i + 1; }

int up_lt(void) { int i; for (i = 0; i < 10; i++) buf[i] = (unsigned char)(i + 1); return i; }
int up_le(void) { int i; for (i = 3; i <= 17; i += 2) buf[i] += 2; return i; }
int up_step3(void) { int i; for (i = 1; i < 30; i += 3) buf[i] += 5; return i; }
int down_gt(void) { int i; for (i = 20; i > 5; i--) buf[i] += (unsigned char)i; return i; }
/* Visits 20, 17, ... 2 and returns -1, so the counter must be signed for the test to fail. */
int down_ge(void) { int i; for (i = 20; i >= 0; i -= 3) buf[i] ^= 0x55; return i; }
/* The step has to land exactly on 12 (0, 4, 8, 12), since != would not stop a counter that jumped
   past it. */
int ne_up(void) { int i; for (i = 0; i != 12; i += 4) buf[i + 1] = 7; return i; }
int ne_down(void) { int i; for (i = 30; i != 0; i -= 5) buf[i] += 1; return i; }
unsigned uns_down(void) { unsigned u; for (u = 40000u; u > 39990u; u--) buf[(u - 39990u) & 63] += 3; return u; }
unsigned uns_top(void) { unsigned u; for (u = 65530u; u < 65535u; u++) buf[(u - 65500u) & 63] += 1; return u; }
/* 29 passes end with c at 103, still within signed char; k is -58, so the result is 45. */
int schar_step(void) { signed char c; int k = 0; for (c = -100; c < 100; c += 7) k += c; return k + c; }
long long_step(void) { long l, s = 0; for (l = 0; l < 100000L; l += 1000) s += l; return s + l; }
int count_once(void) { int i, k = 0; for (i = 0; i < 1; i++) k += 3; return k * 10 + i; }
/* Appends each counter value as a digit: 7, then 78, and 789 with the final i. */
int count_two(void) { int i, k = 0; for (i = 7; i < 9; i++) k = k * 10 + i; return k * 10 + i; }
int do_while(void) { int i = 0, k = 0; do { k += i; } while (++i < 5); return k * 10 + i; }
int big_partial(void) { int i; for (i = 0; i < 250; i++) buf[i] += (unsigned char)(i * 7); return i; }
int big_down(void) { int i, k = 0; for (i = 299; i >= 1; i--) k += buf[i] & 3; return k + i; }
int calls_in_body(void) { int i; for (i = 0; i < 6; i++) note(i); return i; }
int with_continue(void) { int i, k = 0; for (i = 0; i < 16; i++) { if (i & 1) continue; k += i; } return k + i; }
int nested(void) {
  int i, j, k = 0;
  for (i = 0; i < 4; i++)
    for (j = 0; j < 3; j++) k = k * 2 + (i ^ j);
  return k + i * 100 + j * 1000;
}
/* Loops that must not be unrolled as counted loops. */
int with_break(void) { int i; for (i = 0; i < 20; i++) if (buf[i] == 7) break; return i; }
/* Lowering n to 6 during the pass with i == 3 ends the loop after six passes, giving 606. */
int end_changes(void) { int i, n = 20, k = 0; for (i = 0; i < n; i++) { if (i == 3) n = 6; k++; } return k * 100 + i; }
int var_changes(void) { int i, k = 0; for (i = 0; i < 20; i++) { if (buf[i] & 1) i++; k++; } return k * 100 + i; }
int returns_inside(void) { int i; for (i = 0; i < 12; i++) if (buf[i + 100] == 3) return -i; return i; }
/* c passes 255 and continues from 0: six passes up to 255 and four more for 0 to 3 give 10004. */
int wraps(void) { unsigned char c; int k = 0; for (c = 250; c != 4; c++) k++; return k * 1000 + c; }

static void show(const char *name, long a, long b, int n) {
  printf("%s %ld %ld %u\n", name, a, b, sum(n));
}

int main(void) {
  long a, b;
  clear();
  a = up_lt(); show("up_lt", a, 0, 12);
  a = up_le(); show("up_le", a, 0, 20);
  a = up_step3(); show("up_step3", a, 0, 32);
  a = down_gt(); show("down_gt", a, 0, 22);
  a = down_ge(); show("down_ge", a, 0, 22);
  /* Separate assignments fix the order of the two calls, which argument evaluation would leave
     open. */
  a = ne_up(); b = ne_down(); show("ne", a, b, 32);
  a = (long)uns_down(); b = (long)uns_top(); show("uns", a, b, 40);
  a = schar_step(); b = long_step(); show("schar/long", a, b, 0);
  a = count_once(); b = count_two(); show("counts", a, b, 0);
  a = do_while(); show("do_while", a, 0, 0);
  a = big_partial(); b = big_down(); show("big", a, b, 300);
  a = calls_in_body(); show("calls", a, calls, 0);
  a = with_continue(); b = nested(); show("continue/nested", a, b, 0);
  /* These bytes give with_break a 7 by index 9 at the latest and make returns_inside return -4. */
  buf[9] = 7;
  buf[104] = 3;
  a = with_break(); b = end_changes(); show("break/end", a, b, 0);
  a = var_changes(); b = returns_inside(); show("var/return", a, b, 0);
  a = wraps(); show("wraps", a, 0, 0);
  return 0;
}
