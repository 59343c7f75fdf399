/* Universal characters that do not fit one element: a narrow character
   constant keeps the low byte of a character beyond ASCII, a wide constant
   or wide string the low 16 bits of one beyond U+FFFF (a warning each); a
   narrow string holds them in UTF-8 silently.  Names of basic characters
   are errors. */
int euro = '\u20ac';
int e_acute = '\u00e9';
int at = '\u0040';
unsigned wide_euro = L'\u20ac';
unsigned smile = L'\U0001F600';
unsigned short wide_smile[] = "\U0001F600" L"";
const char *narrow = "\U0001F600\u00e9";
char narrow_smile[] = "\U0001F600";
int sizes[sizeof narrow_smile == 5 && sizeof wide_smile == 2 * sizeof(short) && '\u20ac' == (char)0xac ? 1 : -1];
int basic = '\u0041';
