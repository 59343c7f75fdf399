/* The other unit of expr_ucn_names.c: the same identifiers, with the
   characters spelt in other ways (within one unit a name keeps one
   spelling). */
int caf\u00E9 = 10;
extern int z\U0001f600;

int \U000000fcber(int x) { return 100 * x + caf\u00E9; }
int smile(void) { return z\U0001f600; }
int bump_caf\U000000E9(void) { return ++caf\u00E9; }
