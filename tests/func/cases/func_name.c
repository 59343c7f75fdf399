/* sizeof(__func__) includes the terminating null, so sized returns 6. */
const char *last;
int sized(void) { return sizeof(__func__); }
void f(void) { last = __func__; }
