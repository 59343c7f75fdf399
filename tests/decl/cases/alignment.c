/* Places wider members after one and three bytes of char, where alignment padding would show. */
struct s { char c; int i; };
struct t { char c; char d[2]; long l; };
