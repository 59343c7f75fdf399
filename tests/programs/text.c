/* Text processing: a Caesar cipher and its inverse, palindromes ignoring spaces and
   case, word counting, greedy word wrapping to a column width, title case and a
   letter-frequency count over a paragraph. */
#include <stdint.h>
#include <stddef.h>

#include "print_helpers.h"

/* Transforms and measures zero-terminated text, one character at a time. caesar and title_case
   rewrite the string in place, so main first copies each literal into buffer; palindrome, words
   and wrap only read their argument. wrap also prints while it measures, so its lines appear
   before the label with their count. The letter tests assume the ASCII order. */
static size_t my_strlen(const char *s)
{
    size_t n = 0;
    while (s[n])
        n++;
    return n;
}

static void my_strcpy(char *to, const char *from)
{
    while ((*to++ = *from++) != 0)
        ;
}

/* Adding 26 keeps the dividend from going negative for shifts down to -26: 'a' with -3 gives (0 -
   3 + 26) % 26 = 23, which is 'x'. Other characters are left alone, so the opposite shift restores
   the text. */
static void caesar(char *s, int shift)
{
    for (; *s; s++) {
        if (*s >= 'a' && *s <= 'z')
            *s = (char)('a' + (*s - 'a' + shift + 26) % 26);
        else if (*s >= 'A' && *s <= 'Z')
            *s = (char)('A' + (*s - 'A' + shift + 26) % 26);
    }
}

/* Compares from both ends towards the middle. The text must contain a character other than a
   space, because that is what stops the backward skip. */
static int palindrome(const char *s)
{
    const char *e = s + my_strlen(s) - 1;
    for (; s < e; s++, e--) {
        while (*s == ' ')
            s++;
        while (*e == ' ')
            e--;
        /* Setting bit 0x20 maps an upper-case ASCII letter to its lower-case form. */
        if ((*s | 0x20) != (*e | 0x20))
            return 0;
    }
    return 1;
}

static int words(const char *s)
{
    int count = 0, inside = 0;
    for (; *s; s++) {
        int letter = *s != ' ' && *s != '\t' && *s != '\n';
        /* A word is counted at its first character, so inside must still describe the previous
           character here. Runs of separators add nothing. */
        count += letter && !inside;
        inside = letter;
    }
    return count;
}

/* prints the words of s in lines of at most width characters */
static int wrap(const char *s, int width)
{
    int column = 0, lines = 0;
    while (*s) {
        int length = 0;
        while (*s == ' ')
            s++;
        while (s[length] && s[length] != ' ')
            length++;
        /* Only trailing spaces were left, so there is no further word to print. */
        if (length == 0)
            break;
        /* The 1 is the space before the word. At width 28 the first line holds 25 characters, and
           25 + 1 + 14 for "microprocessor" is too long. A word wider than the whole line is
           printed uncut on a line of its own. */
        if (column > 0 && column + 1 + length > width) {
            putchar('\n');
            lines++;
            column = 0;
        }
        if (column > 0) {
            putchar(' ');
            column++;
        }
        /* Must come before the output loop, which counts length down. */
        column += length;
        while (length-- > 0)
            putchar(*s++);
    }
    putchar('\n');
    /* lines counted only the breaks between lines; the 1 is for the last line, so even an empty
       text returns 1. */
    return lines + 1;
}

static void title_case(char *s)
{
    int start = 1;
    for (; *s; s++) {
        if (*s >= 'a' && *s <= 'z' && start)
            *s = (char)(*s - 32);
        else if (*s >= 'A' && *s <= 'Z' && !start)
            *s = (char)(*s + 32);
        /* A letter after a space or hyphen starts a word, so "brown-fox" becomes "Brown-Fox". */
        start = *s == ' ' || *s == '-';
    }
}

int main(void)
{
    static const char paragraph[] =
        "The WDC 65816 is a 16-bit microprocessor that extends the 6502 with a 24-bit "
        "address space, relocatable direct page and stack, and registers that switch "
        "between eight and sixteen bits.";
    char buffer[64];
    unsigned counts[26] = {0};
    unsigned i, best = 0;

    my_strcpy(buffer, "The Quick Brown Fox, Zebra!");
    caesar(buffer, 3);
    print_str(buffer);
    putchar(' ');
    caesar(buffer, -3);
    print_str(buffer);
    putchar('\n');
    print_int(palindrome("A man a plan a canal Panama"));
    print_int(palindrome("Never odd or even"));
    print_int(palindrome("not a palindrome"));
    print_int(palindrome("x"));
    putchar('\n');
    print_labelled("words", words("  the\tquick brown\n\nfox  jumps "));
    print_labelled("no words", words("   "));
    print_labelled("lines", wrap(paragraph, 28));
    print_labelled("lines", wrap(paragraph, 60));
    my_strcpy(buffer, "the qUICK brown-fox OF the year");
    title_case(buffer);
    print_str(buffer);
    putchar('\n');
    for (i = 0; paragraph[i]; i++) {
        char c = paragraph[i];
        if (c >= 'A' && c <= 'Z')
            c = (char)(c + 32);
        if (c >= 'a' && c <= 'z')
            counts[c - 'a']++;
    }
    /* The strict comparison keeps the earlier letter when two counts are equal. */
    for (i = 1; i < 26; i++)
        if (counts[i] > counts[best])
            best = i;
    print_str("most frequent letter ");
    putchar((int)('a' + best));
    putchar(' ');
    print_uint(counts[best]);
    putchar('\n');
    print_labelled("length", (int32_t)my_strlen(paragraph));
    return 0;
}
