/* setjmp and longjmp out of nested calls, with locals changed between the calls,
   and atexit functions run in reverse order when main returns. */
#include <setjmp.h>
#include <stdio.h>
#include <stdlib.h>

static jmp_buf env;
static int depth;

static void descend(int level)
{
    ++depth;
    if (level == 0)
        longjmp(env, depth);
    descend(level - 1);
    printf("not reached\n");
}

static void first(void)
{
    printf("atexit first\n");
}

static void second(void)
{
    printf("atexit second\n");
}

int main(void)
{
    volatile int rounds = 0;
    int result;
    atexit(first);
    atexit(second);
    result = setjmp(env);
    printf("setjmp returned %d after %d rounds\n", result, rounds);
    if (rounds < 3) {
        ++rounds;
        descend(rounds * 2);
    }
    if (result == 15) {
        if (setjmp(env) == 0)
            longjmp(env, 0);
        printf("longjmp with 0 gives 1\n");
    }
    return 5;
}
