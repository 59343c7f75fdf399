/* Enumerations: explicit, implicit and negative enumerator values, enumerators as array
   sizes, indexes and case labels, flag sets combined with |, and arithmetic on
   enumeration values; the computation ranks poker hands of suit and rank enums. */
#include <stdint.h>

#include "print_helpers.h"

/* Classifies five-card hands and prints the category names, then counts the categories of 500
   generated hands. Enumerator values double as array indexes throughout, so the order and starting
   values of the enums matter to the code. classify depends on counts per rank and suit, features
   turns one card into flag bits, and deal advances a seed held by main, which makes the run
   repeatable. */
enum suit { CLUBS, DIAMONDS, HEARTS, SPADES, SUIT_COUNT };
/* Ranks start at 2, so ACE is 14 and RANK_LIMIT is 15. Arrays of that size leave entries 0 and 1
   unused. */
enum rank { TWO = 2, THREE, FOUR, FIVE, SIX, SEVEN, EIGHT, NINE, TEN, JACK, QUEEN, KING, ACE, RANK_LIMIT };
/* The order must match category_names, which is indexed by these values. */
typedef enum { HIGH_CARD, PAIR, TWO_PAIR, THREE_OF_A_KIND, STRAIGHT, FLUSH, FULL_HOUSE, FOUR_OF_A_KIND,
               STRAIGHT_FLUSH, CATEGORY_COUNT } category;
/* The flags are separate bits, so they combine with | and F_ALL is 7. */
enum feature { F_NONE = 0, F_RED = 1, F_FACE = 2, F_HIGH = 4, F_ALL = F_RED | F_FACE | F_HIGH };
/* MIDDLE follows LOW and is -4. */
enum signed_values { LOW = -5, MIDDLE, ZERO = 0, BIG = 30000 };

struct card { enum rank rank; enum suit suit; };

static const char *const category_names[CATEGORY_COUNT] = {
    "high card", "pair", "two pair", "three", "straight", "flush", "full house", "four", "straight flush",
};

/* Takes exactly five cards in any order. It first counts ranks and suits, then looks for patterns
   in the counts, so the hand needs no sorting. */
static category classify(const struct card hand[5])
{
    int counts[RANK_LIMIT] = {0};
    int suits[SUIT_COUNT] = {0};
    int i, pairs = 0, threes = 0, fours = 0, run = 0, straight = 0, flush = 0;
    for (i = 0; i < 5; i++) {
        counts[hand[i].rank]++;
        suits[hand[i].suit]++;
    }
    for (i = CLUBS; i < SUIT_COUNT; i++)
        flush |= suits[i] == 5;
    for (i = TWO; i <= ACE; i++) {
        pairs += counts[i] == 2;
        threes += counts[i] == 3;
        fours += counts[i] == 4;
        /* A missing or repeated rank resets the run, so reaching 5 takes five different
           neighbouring ranks. */
        run = counts[i] == 1 ? run + 1 : 0;
        straight |= run == 5;
    }
    /* the wheel: ace counts low */
    if (counts[ACE] == 1 && counts[TWO] == 1 && counts[THREE] == 1 && counts[FOUR] == 1 && counts[FIVE] == 1)
        straight = 1;
    /* Tests go from the strongest category down, and the first match wins. A full house has to be
       tested before three of a kind, which it also contains. */
    if (straight && flush)
        return STRAIGHT_FLUSH;
    if (fours)
        return FOUR_OF_A_KIND;
    if (threes && pairs)
        return FULL_HOUSE;
    if (flush)
        return FLUSH;
    if (straight)
        return STRAIGHT;
    if (threes)
        return THREE_OF_A_KIND;
    return pairs == 2 ? TWO_PAIR : pairs == 1 ? PAIR : HIGH_CARD;
}

static enum feature features(struct card c)
{
    enum feature f = F_NONE;
    if (c.suit == HEARTS || c.suit == DIAMONDS)
        f |= F_RED;
    /* Jack, queen and king fall through and collect both flags, while ace and ten get F_HIGH
       alone. The queen of hearts is also red and gives 1 + 2 + 4 = 7. */
    switch (c.rank) {
    case JACK:
    case QUEEN:
    case KING:
        f |= F_FACE;
        /* fall through */
    case ACE:
    case TEN:
        f |= F_HIGH;
        break;
    default:
        break;
    }
    return f;
}

/* Advances the caller's 16-bit seed and derives one card from it. No record of dealt cards is
   kept, so a hand can hold the same card twice. */
static struct card deal(uint16_t *seed)
{
    struct card c;
    *seed = (uint16_t)(*seed * 25173u + 13849u);
    /* Rank and suit come from different bits. The first seed, 2026, becomes 27339; its high byte
       106 leaves 2 modulo 13, a four, and 1708 % 4 is 0, clubs. */
    c.rank = (enum rank)(TWO + (*seed >> 8) % 13);
    c.suit = (enum suit)((*seed >> 4) % SUIT_COUNT);
    return c;
}

int main(void)
{
    static const struct card hands[][5] = {
        {{ACE, SPADES}, {KING, SPADES}, {QUEEN, SPADES}, {JACK, SPADES}, {TEN, SPADES}},
        {{ACE, CLUBS}, {TWO, HEARTS}, {THREE, SPADES}, {FOUR, CLUBS}, {FIVE, DIAMONDS}},
        {{NINE, CLUBS}, {NINE, HEARTS}, {NINE, SPADES}, {FOUR, CLUBS}, {FOUR, DIAMONDS}},
        {{TWO, HEARTS}, {SEVEN, HEARTS}, {NINE, HEARTS}, {JACK, HEARTS}, {KING, HEARTS}},
        {{SIX, CLUBS}, {SIX, HEARTS}, {KING, SPADES}, {KING, CLUBS}, {ACE, DIAMONDS}},
        {{QUEEN, CLUBS}, {QUEEN, HEARTS}, {QUEEN, SPADES}, {QUEEN, DIAMONDS}, {TWO, DIAMONDS}},
        {{TWO, CLUBS}, {FIVE, HEARTS}, {EIGHT, SPADES}, {JACK, CLUBS}, {ACE, DIAMONDS}},
    };
    int tally[CATEGORY_COUNT] = {0};
    uint16_t seed = 2026;
    unsigned i;
    int j, k, f = 0;

    for (i = 0; i < sizeof hands / sizeof hands[0]; i++) {
        print_str(category_names[classify(hands[i])]);
        putchar('\n');
    }
    for (j = 0; j < 500; j++) {
        struct card hand[5];
        for (k = 0; k < 5; k++)
            hand[k] = deal(&seed);
        tally[classify(hand)]++;
        /* Collects flags from the first card of each hand, to be compared with F_ALL after the
           loop. */
        f |= features(hand[0]);
    }
    print_str("tally");
    for (j = HIGH_CARD; j < CATEGORY_COUNT; j++) {
        putchar(' ');
        print_int(tally[j]);
    }
    putchar('\n');
    print_labelled("features seen", f == F_ALL);
    print_labelled("queen of hearts", features(hands[5][1]));
    /* The sum is -5 - 4 + 0 + 30000 = 29991, which fits a 16-bit int. */
    print_labelled("signed enum", LOW + MIDDLE + ZERO + BIG);
    print_labelled("next rank", (enum rank)(JACK + 1) == QUEEN);
    print_labelled("limit", RANK_LIMIT * 100 + SUIT_COUNT);
    return 0;
}
