/* Recursive Fibonacci: fib(20) makes 21891 calls of a function with one argument
   and no locals (so cc65's --static-locals leaves it reentrant). */
static volatile unsigned int argument = 20;

unsigned int fib(unsigned int n)
{
    if (n < 2)
        return n;
    return fib(n - 1) + fib(n - 2);
}

int main(void)
{
    return fib(argument) == 6765 ? 0 : 1;
}
