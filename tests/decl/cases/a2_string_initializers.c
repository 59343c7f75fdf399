/* Character arrays initialized by string literals: a wide literal (one wide
   literal among adjacent ones makes them all wide) is an error for a char
   array and fills a wchar_t array, whichever literal comes first; escapes get
   the same messages as in expressions, and a string starts the first member
   of an elided structure. */
char wide[] = L"ab";
char mixed[] = "a" L"b";
int wchars[] = L"xy";
char braced[4] = { L"abc" };
unsigned short narrow_first[] = "ab" L"c";
unsigned short braced_mixed[] = { "a" L"b" "c" };
struct named { char s[3]; int n; };
struct named list[2] = { "ab", 1, "cd", 2 };
struct outer { struct named inner; int z; } nested = { "xy", 3, 4 };
char escape[] = "\q";
char hex[] = "\x123";
int sizes[sizeof wide == 3 && sizeof mixed == 3 && sizeof wchars == 3 * sizeof(int) ? 1 : -1];
int wide_sizes[sizeof narrow_first == 4 * sizeof(short) && sizeof braced_mixed == 4 * sizeof(short) ? 1 : -1];
char not_a_string[] = "ab" + 1;
unsigned short narrow_only[] = "ab";
void automatic(void)
{
    unsigned short w[] = "x" L"y";
    char c[] = "x" L"y";
    int size[sizeof w == 3 * sizeof(short) ? 1 : -1];
}
