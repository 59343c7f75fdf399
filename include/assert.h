/* assert.h: assert(e) writes "Assertion failed: e, file F, line L" to standard error
   and ends the program with abort() when e is false; with NDEBUG defined it does
   nothing. This header may be included again with NDEBUG changed. */
#undef assert

void __assert_fail(const char *expression, const char *file, int line);

#ifdef NDEBUG
#define assert(e) ((void)0)
#else
#define assert(e) ((void)((e) || (__assert_fail(#e, __FILE__, __LINE__), 0)))
#endif
