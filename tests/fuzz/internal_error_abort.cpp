// Linked into the compiler's fuzz targets with -Wl,--wrap for internal_error:
// every inconsistency the compiler detects (message 158) aborts, so libFuzzer
// keeps the input as a crash.
#include <cstdio>
#include <cstdlib>

extern "C" [[noreturn]] void __wrap__Z14internal_erroriiPKc(int code, int line, const char *module) {
  fprintf(stdout, "internal error %d in line %d of %s\n", code, line, module ? module : "");
  fflush(stdout);
  abort();
}
