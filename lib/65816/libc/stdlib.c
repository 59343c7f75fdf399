/* Small functions of stdlib.h: absolute values, divisions, pseudo-random numbers,
   the environment, atexit and abort. */
#include <stdlib.h>

int abs(int j)
{
    return j < 0 ? -j : j;
}

long labs(long j)
{
    return j < 0 ? -j : j;
}

long long llabs(long long j)
{
    return j < 0 ? -j : j;
}

/* The division truncates toward zero, so the remainder has the dividend's sign. */
div_t div(int numer, int denom)
{
    div_t result;
    result.quot = numer / denom;
    result.rem = numer % denom;
    return result;
}

ldiv_t ldiv(long numer, long denom)
{
    ldiv_t result;
    result.quot = numer / denom;
    result.rem = numer % denom;
    return result;
}

lldiv_t lldiv(long long numer, long long denom)
{
    lldiv_t result;
    result.quot = numer / denom;
    result.rem = numer % denom;
    return result;
}

/* The linear congruential generator that ISO C shows as an example: 32-bit state,
   15-bit results. */
static unsigned long rand_state = 1;

int rand(void)
{
    rand_state = rand_state * 1103515245UL + 12345UL;
    return (int)((rand_state >> 16) & 0x7fff);
}

void srand(unsigned int seed)
{
    rand_state = seed;
}

/* There is no environment. */
char *getenv(const char *name)
{
    return NULL;
}

/* exit (in assembly) calls __exit_hook when it is set; the hook runs the registered
   functions, newest first. ISO C asks for room for at least 32. */
#define ATEXIT_MAX 32

extern void (*__exit_hook)(void);

static void (*atexit_functions[ATEXIT_MAX])(void);
static int atexit_count;

static void run_atexit_functions(void)
{
    while (atexit_count > 0) {
        --atexit_count;
        atexit_functions[atexit_count]();
    }
}

int atexit(void (*function)(void))
{
    if (atexit_count == ATEXIT_MAX)
        return -1;
    atexit_functions[atexit_count++] = function;
    __exit_hook = run_atexit_functions;
    return 0;
}

/* The status of a program ended by SIGABRT on a POSIX shell. */
void abort(void)
{
    _Exit(134);
}
