/* Enumeration counting past the largest constant wraps without overflow. */
enum e { A = 0x7fffffffffffffffLL, B, C };
int values[3] = {A, B, C};
