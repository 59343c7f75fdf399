/* State machines: a table-driven automaton that tests divisibility by 3 and by 5 of
   binary strings, and a hand-written lexer (an explicit state variable and a switch)
   that splits a C-like text into identifiers, numbers, strings, comments and operators
   and tallies them. */
#include <stdint.h>

#include "print_helpers.h"

/* next state = table[state][bit]; the state is the value read so far modulo m */
static const uint8_t mod3[3][2] = {{0, 1}, {2, 0}, {1, 2}};
/* Row s, column b holds (2 * s + b) % 5, since appending a bit doubles the value and adds the bit:
   row 3 is {6 % 5, 7 % 5}. */
static const uint8_t mod5[5][2] = {{0, 1}, {2, 3}, {4, 0}, {1, 2}, {3, 4}};

/* Reads the most significant bit first and returns the remainder, 0 for an empty string. Only the
   state is kept, so the number may be wider than any integer type. With mod5, "1001" passes
   through 1, 2, 4 and 4, and 9 % 5 is 4. Characters other than 0 and 1 would index outside the
   row. */
static int run_dfa(const uint8_t (*table)[2], const char *bits)
{
    int state = 0;
    for (; *bits; bits++)
        state = table[state][*bits - '0'];
    return state;
}

enum state { START, IDENT, NUMBER, STRING, ESCAPE, SLASH, LINE_COMMENT, BLOCK_COMMENT, BLOCK_STAR };
/* T_COUNT sizes the counts array; names in main must list its labels in this same order. */
enum token { T_IDENT, T_NUMBER, T_STRING, T_COMMENT, T_OPERATOR, T_COUNT };

static int is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
static int is_digit(char c) { return c >= '0' && c <= '9'; }

/* Takes one character per pass and adds to counts and number_sum without clearing them, so the
   caller zeroes both first. A token that ends only at the character after it steps p back, and
   START then sees that character again. */
static void lex(const char *p, int counts[T_COUNT], int32_t *number_sum)
{
    enum state s = START;
    int32_t value = 0;
    for (;; p++) {
        char c = *p;
        switch (s) {
        case START:
            if (c == 0)
                return;
            if (is_letter(c))
                s = IDENT;
            else if (is_digit(c))
                s = NUMBER, value = c - '0';
            else if (c == '"')
                s = STRING;
            else if (c == '/')
                s = SLASH;
            else if (c != ' ' && c != '\n')
                counts[T_OPERATOR]++;
            break;
        case IDENT:
            /* Digits are accepted here but not as a first character, so x2 is one identifier and
               2x is a number followed by an identifier. */
            if (!is_letter(c) && !is_digit(c)) {
                counts[T_IDENT]++;
                s = START;
                p--;
            }
            break;
        case NUMBER:
            if (is_digit(c)) {
                /* For "42" value goes from 4 to 4 * 10 + 2; the total must fit in 32 bits. */
                value = value * 10 + (c - '0');
            } else {
                counts[T_NUMBER]++;
                *number_sum += value;
                s = START;
                p--;
            }
            break;
        case STRING:
            if (c == '\\')
                s = ESCAPE;
            else if (c == '"')
                counts[T_STRING]++, s = START;
            break;
        /* Whatever follows the backslash is skipped, so an escaped quote does not end the string. */
        case ESCAPE: s = STRING; break;
        case SLASH:
            if (c == '/')
                s = LINE_COMMENT;
            else if (c == '*')
                s = BLOCK_COMMENT;
            else
                counts[T_OPERATOR]++, s = START, p--;
            break;
        case LINE_COMMENT:
            /* A newline is consumed with the comment, but a terminating zero is stepped back to so
               that START can return on it. */
            if (c == '\n' || c == 0)
                counts[T_COMMENT]++, s = START, p -= c == 0;
            break;
        case BLOCK_COMMENT: if (c == '*') s = BLOCK_STAR; break;
        case BLOCK_STAR:
            if (c == '/')
                counts[T_COMMENT]++, s = START;
            else if (c != '*')
                s = BLOCK_COMMENT;
            break;
        }
        /* Reached at the terminator inside a string or block comment: the open token is not
           counted, and returning here keeps p from running past the end. */
        if (c == 0 && s != START)
            return;
    }
}

int main(void)
{
    static const char *const numbers[] = {"0", "11", "110", "1001", "1111", "101101", "11111111", "1100100",
                                          "10000000000000000"};
    /* The last comment has no newline after it, so it is ended by the terminator. The numbers add
       up to 42 + 1000 + 2 + 3 + 7 = 1054. */
    static const char source[] =
        "int main(void) { /* entry */ int x = 42, y = 1000;\n"
        "  char *s = \"say \\\"hi\\\"\"; // greeting\n"
        "  x = x / 2 + y * 3; /** stars **/ return x - 7; }\n"
        "// trailing";
    static const char *const names[T_COUNT] = {"identifiers", "numbers", "strings", "comments", "operators"};
    int counts[T_COUNT] = {0};
    int32_t number_sum = 0;
    unsigned i;

    for (i = 0; i < sizeof numbers / sizeof numbers[0]; i++) {
        print_str(numbers[i]);
        putchar(' ');
        print_int(run_dfa(mod3, numbers[i]));
        putchar(' ');
        print_int(run_dfa(mod5, numbers[i]));
        putchar('\n');
    }
    lex(source, counts, &number_sum);
    for (i = 0; i < T_COUNT; i++)
        print_labelled(names[i], counts[i]);
    print_labelled("number sum", number_sum);
    return 0;
}
