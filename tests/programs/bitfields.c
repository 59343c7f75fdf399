/* Bit-fields: unsigned fields wrap at their width, signed fields sign-extend, fields
   are packed from bit 0 upwards (so a union with a 16-bit word shows the packing),
   zero-width fields close a unit, initialized static bit-fields, and a packed date
   stepped through a year. The unit sizes differ between machines and are "T:" lines. */
#include <stdint.h>

#include "print_helpers.h"

struct flags {
    unsigned int lo : 4;
    unsigned int mid : 5;
    unsigned int hi : 7;
};
/* The three widths add up to 16, so the fields fill raw exactly: lo is bits 0 to 3, mid bits 4 to
   8 and hi bits 9 to 15. */
union packed {
    struct flags f;
    uint16_t raw;
};

struct small_signed {
    int s : 5;
    signed int t : 3;
    unsigned int u : 3;
};

struct date {
    unsigned int day : 5;
    unsigned int month : 4;
    unsigned int year : 7; /* years since 2000 */
};

struct split {
    unsigned int first : 10;
    unsigned int second : 10;
};
/* The unnamed zero-width field makes b start in a new unit, although a and b need just 6 bits
   together. */
struct closed {
    unsigned int a : 3;
    unsigned int : 0;
    unsigned int b : 3;
};
struct mixed {
    char c;
    unsigned int f : 4;
    char d;
};

static const unsigned char month_days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

/* d is a copy, so the caller has to store the result. The month must be 1 to 12, because month - 1
   indexes the table. For 28 February of year 24 the length is 29, so the day becomes 29; the next
   call finds 29 < 29 false and moves on to 1 March. */
static struct date next_day(struct date d)
{
    unsigned length = month_days[d.month - 1];
    if (d.month == 2 && d.year % 4 == 0)
        length = 29;
    if (d.day < length) {
        d.day++;
    } else {
        d.day = 1;
        if (d.month == 12) {
            d.month = 1;
            d.year++;
        } else {
            d.month++;
        }
    }
    return d;
}

static const struct flags initial = {9, 17, 100};
static struct small_signed signed_init = {-16, -4, 7};

int main(void)
{
    union packed p;
    struct small_signed s = {0, 0, 0};
    struct date d = {1, 1, 24};
    struct split sp;
    int i, days = 0;
    uint16_t checksum = 0;

    /* 0xA, 0x13 << 4 and 0x5B << 9 combine to B73A. Clearing mid in FFFF leaves FE0F, and 0x1234
       reads back as 4, 3 and 9. */
    p.raw = 0;
    p.f.lo = 0xA;
    p.f.mid = 0x13;
    p.f.hi = 0x5B;
    print_hex(p.raw, 4);
    putchar(' ');
    p.raw = 0xFFFF;
    p.f.mid = 0;
    print_hex(p.raw, 4);
    putchar(' ');
    p.raw = 0x1234;
    print_int(p.f.lo);
    putchar(',');
    print_int(p.f.mid);
    putchar(',');
    print_int(p.f.hi);
    putchar('\n');

    p.f = initial;
    print_hex(p.raw, 4);
    /* Each field wraps without a carry or borrow into its neighbour. After 20 rounds lo is 29 mod
       16 = 13, mid is 77 mod 32 = 13 and hi is -80 mod 128 = 48. */
    for (i = 0; i < 20; i++) {
        p.f.lo++;
        p.f.mid += 3;
        p.f.hi -= 9;
    }
    putchar(' ');
    print_int(p.f.lo);
    putchar(',');
    print_int(p.f.mid);
    putchar(',');
    print_int(p.f.hi);
    putchar('\n');

    print_int(signed_init.s);
    putchar(' ');
    print_int(signed_init.t);
    putchar(' ');
    print_int(signed_init.u);
    putchar(':');
    /* Results outside a field's range keep just its low bits: s goes from -15 to -18, which reads
       back as 14, t goes from 3 to -4, and u from 5 to 2. */
    for (i = 0; i < 12; i++) {
        s.s = (int16_t)(s.s - 3);
        s.t = (int16_t)(s.t + 1);
        s.u = (uint16_t)(s.u + 5);
        putchar(' ');
        print_int(s.s);
        putchar('/');
        print_int(s.t);
        putchar('/');
        print_int(s.u);
    }
    putchar('\n');

    /* The date is added before it is stepped, so 1 January 2024 counts and 1 January 2025 does
       not, which makes 366 days. */
    while (!(d.year == 25 && d.month == 1 && d.day == 1)) {
        checksum = (uint16_t)(checksum * 3u + d.day + d.month * 32u);
        d = next_day(d);
        days++;
    }
    print_labelled("days in 2024", days);
    print_labelled("checksum", checksum);

    sp.first = 1023;
    sp.second = 0;
    sp.first++;
    sp.second--;
    /* first wraps from 1023 to 0 and second from 0 to 1023, so 1023 is printed. The cast keeps the
       product from overflowing a 16-bit int. */
    print_labelled("split wrap", (int32_t)sp.first * 10000 + sp.second);

#ifdef __65816__
    print_labelled("T:sizeof flags", (int32_t)sizeof(struct flags));
    print_labelled("T:sizeof small_signed", (int32_t)sizeof(struct small_signed));
    print_labelled("T:sizeof split", (int32_t)sizeof(struct split));
    print_labelled("T:sizeof closed", (int32_t)sizeof(struct closed));
    print_labelled("T:sizeof mixed", (int32_t)sizeof(struct mixed));
    {
        union { struct split s; uint16_t w[2]; } u = {{5, 9}};
        print_labelled("T:split words", (int32_t)u.w[0] * 100 + u.w[1]);
    }
#endif
    return 0;
}
