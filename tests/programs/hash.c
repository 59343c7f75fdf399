/* A hash table with open addressing and linear probing, keyed by words hashed with
   32-bit FNV-1a: word frequencies of a text, lookups of present and absent words,
   deletion with tombstones followed by reinsertion, and probe statistics. */
#include <stdint.h>

#include "print_helpers.h"

/* Counts words in a fixed table that resolves collisions by stepping to the next slot. add_text
   splits and lowercases the text and hands words to add; add, count_of and remove_word all locate
   their slot through find, which also counts the slots it visits. Removal marks a slot instead of
   emptying it, and later insertions can take it over. */
#define SLOTS 64
/* Holds 11 letters and the terminator, just enough for "foolishness" and "incredulity". */
#define WORD 12

struct slot { char word[WORD]; uint16_t count; uint8_t state; }; /* state 0 empty, 1 used, 2 deleted */

/* Static storage starts as zero, so all slots begin empty without an initialization step. */
static struct slot table[SLOTS];
static uint16_t probes;

static uint32_t fnv1a(const char *s)
{
    uint32_t h = 2166136261UL;
    while (*s) {
        /* The cast keeps a character with the high bit set from being sign-extended into the hash.
           The multiplication wraps modulo 2 to the 32nd. */
        h ^= (unsigned char)*s++;
        h *= 16777619UL;
    }
    return h;
}

static int same(const char *a, const char *b)
{
    while (*a && *a == *b)
        a++, b++;
    /* The loop stops at a difference or at the end of a, so the strings match only if both ended. */
    return *a == *b;
}

/* Returns the slot holding word. If the word is absent, a lookup gets a null pointer and an
   insertion gets a slot to fill, or a null pointer when the table has neither an empty nor a
   deleted slot. */
static struct slot *find(const char *word, int for_insert)
{
    unsigned i = (unsigned)(fnv1a(word) % SLOTS), n;
    struct slot *tombstone = 0;
    for (n = 0; n < SLOTS; n++, i = (i + 1) % SLOTS) {
        struct slot *s = &table[i];
        probes++;
        /* An empty slot ends the search, since the word would have been placed here at the latest.
           The first tombstone is preferred for insertion, but only now, after the word was not
           found further on. */
        if (s->state == 0)
            return for_insert ? (tombstone ? tombstone : s) : 0;
        if (s->state == 2) {
            if (!tombstone)
                tombstone = s;
        } else if (same(s->word, word)) {
            return s;
        }
    }
    return for_insert ? tombstone : 0;
}

static void add(const char *word)
{
    struct slot *s = find(word, 1);
    if (s->state != 1) {
        int i;
        for (i = 0; word[i] && i < WORD - 1; i++)
            s->word[i] = word[i];
        s->word[i] = 0;
        s->state = 1;
        /* A reused tombstone still holds its old count, so the count must restart. */
        s->count = 0;
    }
    s->count++;
}

static int count_of(const char *word)
{
    struct slot *s = find(word, 0);
    return s ? s->count : 0;
}

static int remove_word(const char *word)
{
    struct slot *s = find(word, 0);
    if (!s)
        return 0;
    /* State 0 here would cut off words that were placed beyond this slot. */
    s->state = 2;
    return 1;
}

static void add_text(const char *text)
{
    char word[WORD];
    int n = 0;
    for (;; text++) {
        char c = *text;
        if (c >= 'A' && c <= 'Z')
            c = (char)(c + 32);
        if (c >= 'a' && c <= 'z') {
            /* Letters past the eleventh are dropped, so long words are stored shortened. */
            if (n < WORD - 1)
                word[n++] = c;
        } else {
            /* The final zero byte also comes this way, so a word at the end of the text is added
               before the return. */
            if (n > 0) {
                word[n] = 0;
                add(word);
                n = 0;
            }
            if (c == 0)
                return;
        }
    }
}

int main(void)
{
    static const char text[] =
        "It was the best of times, it was the worst of times, it was the age of wisdom, "
        "it was the age of foolishness, it was the epoch of belief, it was the epoch of "
        "incredulity, it was the season of Light, it was the season of Darkness.";
    static const char *const queries[] = {"it", "was", "the", "of", "times", "darkness", "dickens", "age"};
    unsigned i, used = 0, top = 0;

    print_hex(fnv1a(""), 8);
    putchar(' ');
    print_hex(fnv1a("a"), 8);
    putchar(' ');
    print_hex(fnv1a("foobar"), 8);
    putchar('\n');
    add_text(text);
    for (i = 0; i < SLOTS; i++)
        if (table[i].state == 1) {
            used++;
            /* top starts at slot 0, which may be unused, hence the second test. "it", "was", "the"
               and "of" tie at 8, and the one in the lowest slot wins. */
            if (table[i].count > table[top].count || table[top].state != 1)
                top = i;
        }
    print_labelled("distinct", (int32_t)used);
    print_str("most common ");
    print_str(table[top].word);
    putchar('\n');
    for (i = 0; i < sizeof queries / sizeof queries[0]; i++) {
        print_str(queries[i]);
        putchar('=');
        print_int(count_of(queries[i]));
        putchar(' ');
    }
    putchar('\n');
    used = remove_word("was");
    used += remove_word("of");
    used += remove_word("dickens");
    print_labelled("removed", (int32_t)used);
    print_labelled("was after removal", count_of("was"));
    /* Looks up a word that stayed in the table, whose probe path may cross the new tombstones. */
    print_labelled("season still", count_of("season"));
    add_text("was was OF");
    print_labelled("was again", count_of("was"));
    print_labelled("of again", count_of("of"));
    print_labelled("probes", probes);
    return 0;
}
