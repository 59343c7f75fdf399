/* Calls with stack arguments in code that a goto or return skips: the pushes, the call
   and the removal of the arguments are dropped together, so the stack stays balanced. */
int f(int a, int b, int c);

static int skipped_by_goto(void) { goto end; f(1, 2, 3); end: return 0; }

static int after_return(int x)
{
    if (x) { return 1; f(1, 2, 3); }
    while (1) { break; x += f(4, 5, 6); }
    return x;
}

int main(void) { return skipped_by_goto() + after_return(0) + (after_return(7) - 1); }

int f(int a, int b, int c) { return a + b + c; }
