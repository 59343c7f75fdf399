/* A tiny interpreter: a stack machine with 32-bit cells, local variables, conditional
   and unconditional jumps, calls and returns, dispatched by a switch over the opcode.
   Its programs print factorials, the primes below 60 and a recursive Fibonacci. */
#include <stdint.h>

#include "print_helpers.h"

enum op { PUSH, LOAD, STORE, ADD, SUB, MUL, DIV, MOD, LT, DUP, DROP, SWAP, JZ, JMP, CALL, RET, PRINT, HALT };

struct machine {
    int32_t stack[64];
    int32_t locals[8];
    int16_t returns[32];
    int sp, rp;
    int32_t steps;
};

static int32_t run(struct machine *m, const int16_t *code, int pc)
{
    m->sp = m->rp = 0;
    m->steps = 0;
    for (;;) {
        int16_t op = code[pc++];
        int32_t a, b;
        m->steps++;
        switch (op) {
        case PUSH: m->stack[m->sp++] = code[pc++]; break;
        case LOAD: m->stack[m->sp++] = m->locals[code[pc++]]; break;
        case STORE: m->locals[code[pc++]] = m->stack[--m->sp]; break;
        case DUP: m->stack[m->sp] = m->stack[m->sp - 1]; m->sp++; break;
        case DROP: m->sp--; break;
        case SWAP:
            a = m->stack[m->sp - 1];
            m->stack[m->sp - 1] = m->stack[m->sp - 2];
            m->stack[m->sp - 2] = a;
            break;
        case JZ:
            if (m->stack[--m->sp] == 0)
                pc = code[pc];
            else
                pc++;
            break;
        case JMP: pc = code[pc]; break;
        case CALL:
            m->returns[m->rp++] = (int16_t)(pc + 1);
            pc = code[pc];
            break;
        case RET: pc = m->returns[--m->rp]; break;
        case PRINT: print_int(m->stack[--m->sp]); putchar(' '); break;
        case HALT: putchar('\n'); return m->sp > 0 ? m->stack[m->sp - 1] : 0;
        default:
            b = m->stack[--m->sp];
            a = m->stack[--m->sp];
            switch (op) {
            case ADD: a += b; break;
            case SUB: a -= b; break;
            case MUL: a *= b; break;
            case DIV: a /= b; break;
            case MOD: a %= b; break;
            case LT: a = a < b; break;
            }
            m->stack[m->sp++] = a;
        }
    }
}

/* factorials 1..12: n = 1, f = 1; loop: f *= n, print f, n += 1, until n == 13 */
static const int16_t factorials[] = {
    PUSH, 1, STORE, 0, PUSH, 1, STORE, 1,
    /* loop = 8 */
    LOAD, 1, LOAD, 0, MUL, DUP, PRINT, STORE, 1,
    LOAD, 0, PUSH, 1, ADD, DUP, STORE, 0, PUSH, 13, LT, JZ, 32, JMP, 8,
    /* done = 32 */
    LOAD, 1, HALT,
};

/* primes: for n in 2..59, trial division by d while d * d < n + 1 */
static const int16_t primes[] = {
    PUSH, 2, STORE, 0,
    /* outer = 4 */
    PUSH, 2, STORE, 1,
    /* inner = 8 */
    LOAD, 1, LOAD, 1, MUL, LOAD, 0, PUSH, 1, ADD, LT, JZ, 37,
    LOAD, 0, LOAD, 1, MOD, JZ, 40,
    LOAD, 1, PUSH, 1, ADD, STORE, 1, JMP, 8,
    /* is_prime = 37 */
    LOAD, 0, PRINT,
    /* next = 40 */
    LOAD, 0, PUSH, 1, ADD, DUP, STORE, 0, PUSH, 60, LT, JZ, 55, JMP, 4,
    /* done = 55 */
    HALT,
};

/* fib(n) with the argument on the stack: n < 2 ? n : fib(n - 1) + fib(n - 2) */
static const int16_t fibonacci[] = {
    PUSH, 17, CALL, 6, PRINT, HALT,
    /* fib = 6 */
    DUP, PUSH, 2, LT, JZ, 13, RET,
    /* recurse = 13 */
    DUP, PUSH, 1, SUB, CALL, 6, SWAP, PUSH, 2, SUB, CALL, 6, ADD, RET,
};

int main(void)
{
    static struct machine m;

    print_labelled("last factorial", run(&m, factorials, 0));
    print_labelled("steps", m.steps);
    run(&m, primes, 0);
    print_labelled("steps", m.steps);
    run(&m, fibonacci, 0);
    print_labelled("steps", m.steps);
    return 0;
}
