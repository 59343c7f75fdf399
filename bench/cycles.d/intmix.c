/* A small integer mix in the manner of the classic synthetic benchmarks: records
   linked by pointers, an enumeration stepped through a switch, string copy and
   compare, one- and two-dimensional arrays, calls with arguments passed by address,
   and character tests, repeated 300 times. The final state is checked. */
#define RUNS 300
#define ACC 1050
#define LESS 150
#define KINDS 1400
#define SUM 17245U
#define FIRST 6830
#define SECOND 6845
#define FIRST_COLOUR RED
#define SECOND_COLOUR BLUE

enum colour { RED, GREEN, BLUE, YELLOW };

struct record {
    struct record *next;
    enum colour colour;
    int value;
    char name[12];
};

static struct record first, second;
static int list[40];
static int grid[10][10];
static char text1[12], text2[12];
static volatile int runs = RUNS;

static void copy_text(char *d, const char *s)
{
    while ((*d++ = *s++) != 0)
        ;
}

static int compare_text(const char *a, const char *b)
{
    while (*a != 0 && *a == *b) {
        a++;
        b++;
    }
    return (unsigned char)*a - (unsigned char)*b;
}

static enum colour next_colour(enum colour c)
{
    switch (c) {
    case RED:
        return GREEN;
    case GREEN:
        return BLUE;
    case BLUE:
        return YELLOW;
    default:
        return RED;
    }
}

static int add_to(int *p, int x)
{
    *p += x;
    return *p & 7;
}

static void update_record(struct record *r, int i)
{
    r->value = r->next->value + i;
    r->colour = next_colour(r->colour);
    if (r->colour == YELLOW)
        r->next->value = r->value / 3;
}

static void store(int i, int v)
{
    list[i] = v;
    list[i + 1] = list[i] - 1;
    grid[i % 10][(i + 3) % 10] += v & 15;
}

static int letter_kind(char ch)
{
    if (ch >= 'A' && ch <= 'Z')
        return 1;
    if (ch >= '0' && ch <= '9')
        return 2;
    return 0;
}

int main(void)
{
    int run, a, b, c, acc, less, kinds, i, j;
    unsigned int sum;
    char ch;

    first.next = &second;
    second.next = &first;
    first.colour = RED;
    second.colour = BLUE;
    second.value = 5;
    copy_text(first.name, "FIRST REC");
    copy_text(second.name, "SECOND REC");
    acc = 0;
    less = 0;
    kinds = 0;
    for (run = 1; run <= runs; run++) {
        a = 2;
        b = 3;
        c = a * 5 - b;
        c = c / a + run % 5;
        copy_text(text1, run & 1 ? "ODD RUN" : "EVEN RUN");
        copy_text(text2, "EVEN RUN");
        acc += add_to(&c, run);
        update_record(&first, run & 15);
        update_record(&second, c & 31);
        store(run % 38, run + c);
        if (compare_text(text1, text2) != 0)
            less++;
        for (ch = 'X'; ch <= 'Z' + 2; ch++)
            kinds += letter_kind(ch);
        kinds += letter_kind((char)('0' + run % 12));
        if (compare_text(first.name, second.name) >= 0)
            acc--;
    }
    sum = 0;
    for (i = 0; i < 40; i++)
        sum = sum * 3 + (unsigned int)list[i];
    for (i = 0; i < 10; i++)
        for (j = 0; j < 10; j++)
            sum += (unsigned int)grid[i][j] * (unsigned int)(i + j);
    return acc == ACC && less == LESS && kinds == KINDS && sum == SUM
                   && first.value == FIRST && second.value == SECOND
                   && first.colour == FIRST_COLOUR && second.colour == SECOND_COLOUR
               ? 0
               : 1;
}
