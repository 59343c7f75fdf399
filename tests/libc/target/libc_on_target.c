/* libc_test.c on the target, built by kd with the library of the runtime and run
   on ksim (a whole-program test: no output and status 0 when every check passes).
   Failures are reported on standard error. */
#include <stdio.h>

#define LIBC_TEST_ON_TARGET 1

void host_report(const char *text)
{
    fputs(text, stderr);
}

#include "../libc_test.c"
