/* Recursion: Ackermann's function, the towers of Hanoi, naive Fibonacci, Euclid's gcd,
   mutual recursion, permutations by swapping and a recursive-descent evaluator of
   arithmetic expressions. */
#include <stdint.h>

#include "print_helpers.h"

/* Small recursive routines are run from main, with file-level variables carrying what their return
   values do not: call and permutation counts, a hash of the disc moves, and the parser's read
   position. The evaluator layers precedence: expression handles sums, term handles products, and
   primary handles numbers, signs and parentheses, calling back into expression. All three advance
   the same cursor, which evaluate must set first. */
static int32_t calls;

static int ackermann(int m, int n)
{
    /* Counts this invocation as well as nested ones; ackermann(1, 1) returns 3 after 4 calls. */
    calls++;
    if (m == 0)
        return n + 1;
    if (n == 0)
        return ackermann(m - 1, 1);
    return ackermann(m - 1, ackermann(m, n - 1));
}

static uint16_t move_hash;

static int32_t hanoi(int discs, int from, int to, int via)
{
    int32_t moves;
    if (discs == 0)
        return 0;
    moves = hanoi(discs - 1, from, via, to);
    /* Hashing between the two recursive calls follows the real move order, so a wrong sequence
       shows up even if the count is right. */
    move_hash = (uint16_t)(move_hash * 7u + (unsigned)(from * 3 + to));
    moves += 1 + hanoi(discs - 1, via, to, from);
    return moves;
}

static int fib(int n)
{
    return n < 2 ? n : fib(n - 1) + fib(n - 2);
}

static int32_t gcd(int32_t a, int32_t b)
{
    /* If a < b, the first step merely swaps them. 1071 and 462 go through 147 and 21 to 0, giving
       21. */
    return b == 0 ? a : gcd(b, a % b);
}

static int is_odd(int n);

/* Needs n >= 0, as the two functions count down to zero by turns; 301 nests 302 calls deep. */
static int is_even(int n)
{
    return n == 0 ? 1 : is_odd(n - 1);
}

static int is_odd(int n)
{
    return n == 0 ? 0 : is_even(n - 1);
}

static int permutations;

static void permute(char *s, int k, int n)
{
    int i;
    if (k == n) {
        /* Prints the 1st, 26th, 51st, 76th and 101st of the 120 arrangements. */
        if (++permutations % 25 == 1) {
            print_str(s);
            putchar(' ');
        }
        return;
    }
    for (i = k; i < n; i++) {
        char t = s[k];
        s[k] = s[i];
        s[i] = t;
        permute(s, k + 1, n);
        /* Swapping back restores s for the next choice of i and for the caller. */
        t = s[k];
        s[k] = s[i];
        s[i] = t;
    }
}

static const char *cursor;

static int32_t expression(void);

static int32_t primary(void)
{
    int32_t value = 0;
    if (*cursor == '(') {
        cursor++;
        value = expression();
        cursor++; /* the closing parenthesis */
        return value;
    }
    if (*cursor == '-') {
        cursor++;
        /* The sign applies before any operator in term, so -7/2 is (-7)/2 = -3 and -7%2 is -1. */
        return -primary();
    }
    while (*cursor >= '0' && *cursor <= '9')
        value = value * 10 + (*cursor++ - '0');
    return value;
}

static int32_t term(void)
{
    int32_t value = primary();
    /* Looping rather than recursing on the right makes operators group to the left: 100/7%4 is 14
       % 4 = 2. */
    while (*cursor == '*' || *cursor == '/' || *cursor == '%') {
        char op = *cursor++;
        int32_t right = primary();
        value = op == '*' ? value * right : op == '/' ? value / right : value % right;
    }
    return value;
}

static int32_t expression(void)
{
    int32_t value = term();
    while (*cursor == '+' || *cursor == '-') {
        char op = *cursor++;
        int32_t right = term();
        value = op == '+' ? value + right : value - right;
    }
    return value;
}

static int32_t evaluate(const char *text)
{
    cursor = text;
    return expression();
}

int main(void)
{
    static const char *expressions[] = {
        "1+2*3", "(1+2)*3", "100/7%4", "-(3-10)*-(2+2)", "2*(3*(4*(5*(6+1))))", "70000*3-1", "-7/2+-7%2",
    };
    char letters[] = "abcde";
    int m, n;
    unsigned i;

    for (m = 0; m <= 3; m++) {
        for (n = 0; n <= 3; n++) {
            /* Reset here so the number after the slash belongs to this m and n alone. */
            calls = 0;
            print_int(ackermann(m, n));
            putchar('/');
            print_int(calls);
            putchar(' ');
        }
        putchar('\n');
    }
    print_labelled("hanoi 10 moves", hanoi(10, 1, 3, 2));
    print_labelled("hanoi hash", move_hash);
    print_labelled("fib 20", fib(20));
    print_labelled("gcd", gcd(1071L * 99991L, 462L * 99991L));
    print_labelled("gcd coprime", gcd(1000003L, 999983L));
    print_labelled("even 301", is_even(301));
    print_labelled("odd 301", is_odd(301));
    permute(letters, 0, 5);
    putchar('\n');
    print_labelled("permutations", permutations);
    for (i = 0; i < sizeof expressions / sizeof expressions[0]; i++) {
        print_str(expressions[i]);
        putchar('=');
        print_int(evaluate(expressions[i]));
        putchar('\n');
    }
    return 0;
}
