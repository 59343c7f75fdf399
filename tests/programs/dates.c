/* Calendar arithmetic: leap years, day numbers since 1 March 0 (32-bit), days between
   dates, the day of the week by day number and by Zeller's congruence (which must
   agree), the date of Easter (anonymous Gregorian algorithm) and a month drawn as a
   calendar page. */
#include <stdint.h>

#include "print_helpers.h"

/* Turns calendar dates into day counts and weekdays and prints the results. day_number is the
   base: weekday reduces it modulo 7, and main subtracts two of its values to get a span. zeller
   reaches the weekday without it, so main can compare the two over a range of years. Both weekday
   functions return 0 for Monday, matching the order of the weekdays table. */
struct date { int16_t year; int8_t month, day; };

static const char *const weekdays[7] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};

static int is_leap(int16_t y)
{
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

static int32_t day_number(struct date d)
{
    int32_t y = d.year, m = d.month;
    /* January and February become months 13 and 14 of the previous year, which puts the leap day
       at the end of the counted year. */
    if (m < 3) {
        y--;
        m += 12;
    }
    /* The term with 153 gives the days before month m counted from March: 0 for March, 31 for
       April, 61 for May. 2000-02-29 becomes month 14 of 1999 and yields 730484. */
    return 365 * y + y / 4 - y / 100 + y / 400 + (153 * (m - 3) + 2) / 5 + d.day - 1;
}

static int weekday(struct date d)
{
    /* day number 0 (1 March of year 0) was a Wednesday */
    return (int)((day_number(d) + 2) % 7);
}

static int zeller(struct date d)
{
    int q = d.day, m = d.month, y = d.year, k, j, h;
    if (m < 3) {
        m += 12;
        y--;
    }
    k = y % 100;
    j = y / 100;
    /* Adding 5 * j equals subtracting 2 * j modulo 7 but keeps the sum from going negative.
       2000-02-29 gives 290, and 290 % 7 is 3, a Tuesday. */
    h = (q + 13 * (m + 1) / 5 + k + k / 4 + j / 4 + 5 * j) % 7; /* 0 = Saturday */
    return (h + 5) % 7;
}

static struct date easter(int16_t year)
{
    int a = year % 19, b = year / 100, c = year % 100, d = b / 4, e = b % 4;
    /* For 2024, h is 4, l is 5 and m is 0, so 123 is split below into month 3 and day 30 + 1, 31
       March. */
    int f = (b + 8) / 25, g = (b - f + 1) / 3, h = (19 * a + b - d - g + 15) % 30;
    int i = c / 4, k = c % 4, l = (32 + 2 * e + 2 * i - h - k) % 7;
    int m = (a + 11 * h + 22 * l) / 451;
    struct date r;
    r.year = year;
    r.month = (int8_t)((h + l - 7 * m + 114) / 31);
    r.day = (int8_t)((h + l - 7 * m + 114) % 31 + 1);
    return r;
}

static void print_date(struct date d)
{
    print_int(d.year);
    putchar('-');
    if (d.month < 10)
        putchar('0');
    print_int(d.month);
    putchar('-');
    if (d.day < 10)
        putchar('0');
    print_int(d.day);
}

int main(void)
{
    static const struct date dates[] = {
        {1969, 7, 20}, {2000, 2, 29}, {2026, 12, 22}, {1900, 3, 1}, {1600, 1, 1}, {2038, 1, 19}, {1, 1, 1},
    };
    static const uint8_t lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    unsigned i;
    int16_t y;
    int leaps = 0, agree = 1, column, day;
    struct date first = {2026, 12, 1};

    for (i = 0; i < sizeof dates / sizeof dates[0]; i++) {
        print_date(dates[i]);
        putchar(' ');
        print_str(weekdays[weekday(dates[i])]);
        putchar(' ');
        print_int(day_number(dates[i]));
        putchar('\n');
    }
    /* Uses the entries by position, so the first and sixth dates must keep their places. */
    print_labelled("moon to 2038", day_number(dates[5]) - day_number(dates[0]));
    for (y = 1583; y <= 2400; y++) {
        struct date d = {0, 1, 1};
        leaps += is_leap(y);
        d.year = y;
        d.month = (int8_t)(y % 12 + 1);
        /* Days stay within 1 to 28, which exist in any month. */
        d.day = (int8_t)(y % 28 + 1);
        if (weekday(d) != zeller(d))
            agree = 0;
    }
    print_labelled("leap years 1583-2400", leaps);
    print_labelled("zeller agrees", agree);
    print_str("easter");
    for (y = 2024; y <= 2030; y++) {
        putchar(' ');
        print_date(easter(y));
    }
    putchar('\n');

    print_str("Mo Tu We Th Fr Sa Su\n");
    column = weekday(first);
    /* A blank cell is three characters wide, like a day and its separator. 1 December 2026 is a
       Tuesday, so one cell is skipped. */
    for (i = 0; i < (unsigned)column; i++)
        print_str("   ");
    for (day = 1; day <= lengths[first.month - 1]; day++) {
        if (day < 10)
            putchar(' ');
        print_int(day);
        /* column counts the filled cells, so a multiple of 7 means Sunday was just printed. */
        putchar(++column % 7 == 0 ? '\n' : ' ');
    }
    putchar('\n');
    return 0;
}
