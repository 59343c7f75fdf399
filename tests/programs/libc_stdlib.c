/* stdlib.h and string.h on the target: strtol and atoi, qsort and bsearch over
   ints and structures, malloc, realloc and free with reuse of freed blocks, rand
   after srand, the string functions and ctype. */
#include <ctype.h>
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Four independent groups of checks print their results in turn: number parsing, sorting and
   searching, heap use, and string handling. The two comparison functions serve the sorting group,
   where the order qsort leaves behind is what bsearch relies on. main ends with five numbers from
   a seeded generator, whose values depend on the library's rand. */
struct item {
    char name[8];
    int weight;
};

static int by_int(const void *a, const void *b)
{
    int x = *(const int *)a, y = *(const int *)b;
    /* Comparing instead of subtracting avoids int overflow for distant values; x > y supplies the
       0 or 1. */
    return x < y ? -1 : x > y;
}

static int by_weight(const void *a, const void *b)
{
    /* Subtraction is enough here because the weights lie between 10 and 40. */
    return ((const struct item *)a)->weight - ((const struct item *)b)->weight;
}

static void conversions(void)
{
    char *end;
    long value;
    /* strtol sets errno on a range error but does not clear it on success, so it must be 0
       beforehand. */
    errno = 0;
    value = strtol("  -12345xyz", &end, 10);
    printf("strtol %ld rest %s\n", value, end);
    /* Base 0 takes the base from the prefix: 0777 is octal 511, and 0x selects hexadecimal. */
    printf("hex %ld octal %ld auto %ld\n", strtol("ff", NULL, 16), strtol("0777", NULL, 0),
           strtol("0x7fffffff", NULL, 0));
    value = strtol("99999999999", &end, 10);
    printf("overflow %ld %d\n", value, errno == ERANGE);
    printf("strtoul %lu atoi %d atol %ld\n", strtoul("4294967295", NULL, 10), atoi("-321"),
           atol("70000"));
}

static void sorting(void)
{
    int numbers[12] = {9, -3, 27, 0, 14, -8, 5, 5, 100, -50, 1, 2};
    struct item items[4] = {{"pear", 30}, {"apple", 10}, {"plum", 40}, {"fig", 20}};
    int key = 14, i;
    int *found;
    qsort(numbers, 12, sizeof numbers[0], by_int);
    for (i = 0; i < 12; ++i)
        printf("%d%c", numbers[i], i == 11 ? '\n' : ' ');
    /* The search must use the comparison the array was sorted with. In sorted order 14 is at index
       9. */
    found = bsearch(&key, numbers, 12, sizeof numbers[0], by_int);
    printf("found 14 at %d\n", found ? (int)(found - numbers) : -1);
    key = 15;
    printf("15 %s\n", bsearch(&key, numbers, 12, sizeof numbers[0], by_int) ? "found" : "missing");
    qsort(items, 4, sizeof items[0], by_weight);
    for (i = 0; i < 4; ++i)
        printf("%s ", items[i].name);
    printf("\n");
}

static void memory(void)
{
    char *a = malloc(100), *b = malloc(200), *c;
    int same;
    strcpy(a, "first block");
    free(a);
    c = malloc(50);
    same = c == a;
    printf("reused %d\n", same);
    strcpy(c, "grow me");
    c = realloc(c, 1000);
    printf("realloc kept \"%s\"\n", c);
    free(b);
    free(c);
    a = calloc(10, 10);
    /* Checks the first and last of the 100 bytes. */
    printf("calloc zero %d\n", a[0] == 0 && a[99] == 0);
    free(a);
}

static void strings(void)
{
    char text[40] = "hello";
    /* This must be a writable array, since strtok overwrites delimiters with terminators. */
    char tokens[] = "one, two,,three";
    char *word;
    strcat(text, ", world");
    printf("%s %d %s\n", text, (int)strlen(text), strchr(text, 'w'));
    /* Only the sign of these results is defined, so they are reduced to 0 or 1; strncmp stops
       before the differing fourth character and gives 0. */
    printf("cmp %d %d %d\n", strcmp("abc", "abd") < 0, strncmp("abcx", "abcy", 3),
           memcmp("a", "b", 1) < 0);
    printf("strstr %s rchr %s\n", strstr(text, "lo,"), strrchr(text, 'o'));
    /* Each character of the second argument is a delimiter and a run counts as one, so the double
       comma yields no empty word. */
    for (word = strtok(tokens, ", "); word; word = strtok(NULL, ", "))
        printf("<%s>", word);
    printf("\n");
    printf("%c%c %d%d%d\n", toupper('a'), tolower('Q'), isdigit('7') != 0, isalpha('7') != 0,
           isspace('\t') != 0);
}

int main(void)
{
    int i;
    conversions();
    sorting();
    memory();
    strings();
    srand(7);
    for (i = 0; i < 5; ++i)
        printf("%d ", rand());
    printf("\n");
    return 0;
}
