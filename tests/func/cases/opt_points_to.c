/* -O=1471 (-O2 with points-to sets): calls through pointers with one
   possible target become direct calls, also through a constant table. */
void f1(void);
void f2(void);
static void (* const table[2])(void) = {f1, f1};
static void (* const mixed[2])(void) = {f1, f2};
void direct(void) { void (*fp)(void) = f2; fp(); }
void through_table(int i) { void (*fp)(void) = table[i & 1]; fp(); }
void two_targets(void) { void (*fp)(void) = mixed[1]; fp(); }
int narrowed(int a) { int x = 0, y = 1; int *p = &x; *p = a; y = y + x; return y; }
