/* Character arrays initialized by string literals: wide literals fill them
   too (one element per wide character), escapes get the same messages as in expressions, and a string starts the
   first member of an elided structure. */
char wide[] = L"ab";
char mixed[] = "a" L"b";
int wchars[] = L"xy";
char braced[4] = { L"abc" };
struct named { char s[3]; int n; };
struct named list[2] = { "ab", 1, "cd", 2 };
struct outer { struct named inner; int z; } nested = { "xy", 3, 4 };
char escape[] = "\q";
char hex[] = "\x123";
int sizes[sizeof wide == 3 && sizeof mixed == 3 && sizeof wchars == 3 * sizeof(int) ? 1 : -1];
char not_a_string[] = "ab" + 1;
