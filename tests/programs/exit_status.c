/* A computed exit status: Luhn check digits and ISBN-10 checksums are validated over a
   list of numbers; main returns 100 plus the number of valid card numbers plus 10 times
   the number of valid ISBNs, so the status itself carries the result (see .status). */
#include <stdint.h>

#include "print_helpers.h"

/* Checks digit strings against two checksum rules and turns the counts of valid entries into the
   exit status. luhn_valid and isbn10_valid each judge one string and return 1 or 0, which main
   adds up directly. luhn_check_digit has no arithmetic of its own: it tries candidates through
   luhn_valid. */
static int luhn_valid(const char *digits)
{
    int sum = 0, length = 0, i, parity;
    while (digits[length])
        length++;
    parity = length % 2;
    for (i = 0; i < length; i++) {
        int d = digits[i] - '0';
        if (d < 0 || d > 9)
            return 0;
        /* Doubles every second digit so that the last one stays single. With length 11 the parity
           is 1, so indexes 1, 3, up to 9 are doubled and index 10 is not. */
        if (i % 2 == parity) {
            d *= 2;
            if (d > 9)
                d -= 9;
        }
        sum += d;
    }
    /* The length test rejects the empty string and "0", whose sums are 0. */
    return length > 1 && sum % 10 == 0;
}

/* Finds the digit by trial, and returns '?' if none fits, as when partial contains a non-digit.
   partial may have at most 22 characters, leaving room for the digit and the terminator. */
static char luhn_check_digit(const char *partial)
{
    char buffer[24];
    int i;
    for (i = 0; partial[i]; i++)
        buffer[i] = partial[i];
    buffer[i + 1] = 0;
    for (buffer[i] = '0'; buffer[i] <= '9'; buffer[i]++)
        if (luhn_valid(buffer))
            return buffer[i];
    return '?';
}

static int isbn10_valid(const char *isbn)
{
    int sum = 0, weight = 10;
    for (; *isbn; isbn++) {
        if (*isbn == '-')
            continue;
        /* X stands for 10 and is accepted in the last place alone, where the weight is 1. */
        if (weight == 1 && (*isbn == 'X' || *isbn == 'x'))
            sum += 10;
        else if (*isbn >= '0' && *isbn <= '9')
            sum += weight * (*isbn - '0');
        else
            return 0;
        weight--;
    }
    /* The weight falls from 10 to 0 after exactly ten symbols, so shorter and longer strings fail
       here. */
    return weight == 0 && sum % 11 == 0;
}

int main(void)
{
    static const char *const cards[] = {"79927398713", "4539578763621486", "1234567812345678", "0", "4111111111111111",
                                        "12a4", "5500005555555559"};
    static const char *const isbns[] = {"0-306-40615-2", "0-306-40615-3", "0-8044-2957-X", "123456789X", "99921-58-10-7"};
    int valid_cards = 0, valid_isbns = 0;
    unsigned i;

    for (i = 0; i < sizeof cards / sizeof cards[0]; i++) {
        int ok = luhn_valid(cards[i]);
        valid_cards += ok;
        print_str(cards[i]);
        print_str(ok ? " valid\n" : " invalid\n");
    }
    for (i = 0; i < sizeof isbns / sizeof isbns[0]; i++) {
        int ok = isbn10_valid(isbns[i]);
        valid_isbns += ok;
        print_str(isbns[i]);
        print_str(ok ? " valid\n" : " invalid\n");
    }
    print_str("check digit for 7992739871: ");
    putchar(luhn_check_digit("7992739871"));
    putchar('\n');
    print_str("check digit for 453957876362148: ");
    putchar(luhn_check_digit("453957876362148"));
    putchar('\n');
    /* Four cards and four ISBNs are valid, so the status is 100 + 4 + 40 = 144. */
    return 100 + valid_cards + 10 * valid_isbns;
}
