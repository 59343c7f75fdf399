/* Integer promotions and the usual arithmetic conversions. The first part gives the
   same results whatever the width of int; the lines starting with "T:" hold the cases
   where a 16-bit int decides the answer (unsigned int is then no wider than unsigned
   short, and long is the first type wider than int). */
#include <stdint.h>

#include "print_helpers.h"

static void flag(const char *label, int value)
{
    print_str(label);
    putchar(value ? '1' : '0');
    putchar('\n');
}

#ifdef __65816__
static void target_line(const char *label, int32_t value)
{
    print_str("T:");
    print_labelled(label, value);
}

static void target_facts(void)
{
    int16_t minus_one = -1, minus_seven = -7;
    uint16_t one = 1, two = 2, big = 40000u;
    unsigned char c255 = 255;

    target_line("int16 -1 < uint16 1", minus_one < one);
    target_line("uint16 1-2 > 0", one - two > 0);
    target_line("(40000+40000)/2", (big + big) / 2);
    target_line("-1 < 1u", -1 < 1u);
    target_line("-1L < 1u", -1L < 1u);
    target_line("-1L < 1ul", -1L < 1ul);
    target_line("-7 % 3u", minus_seven % 3u);
    target_line("-1 / 2u", minus_one / 2u);
    target_line("~0u", (int32_t)~0u);
    target_line("1 ? -1 : 0u", (int32_t)(1 ? -1 : 0u));
    target_line("c255*c255 > INT_MAX", (int32_t)c255 * c255 > 32767);
    target_line("sizeof 'a'", (int32_t)sizeof 'a');
    target_line("sizeof 32767", (int32_t)sizeof 32767);
    target_line("sizeof 32768", (int32_t)sizeof 32768);
    target_line("sizeof 0xFFFF", (int32_t)sizeof 0xFFFF);
    target_line("sizeof 0x10000", (int32_t)sizeof 0x10000);
    target_line("sizeof 65535u", (int32_t)sizeof 65535u);
    target_line("sizeof 65536u", (int32_t)sizeof 65536u);
    target_line("sizeof (c255 + c255)", (int32_t)sizeof(c255 + c255));
    target_line("sizeof (one + 0L)", (int32_t)sizeof(one + 0L));
}
#endif

int main(void)
{
    unsigned char uc = 200, uc2 = 100;
    signed char sc = -128;
    uint8_t wrapped;
    int8_t narrowed;
    int16_t minus_one = -1, s16 = -300;
    uint16_t one = 1;
    int32_t s32 = -1;
    uint32_t u32 = 5;
    int64_t s64 = -1;
    uint64_t u64 = 1;

    print_labelled("uc+uc2", uc + uc2);
    print_labelled("sc-1", sc - 1);
    print_labelled("-sc", -sc);
    print_labelled("~uc", ~uc);
    print_labelled("uc<<1", uc << 1);
    print_labelled("uc*uc2/uc2", uc * uc2 / uc2);
    wrapped = (uint8_t)(uc + uc2);
    print_labelled("(uint8)300", wrapped);
    narrowed = (int8_t)uc;
    print_labelled("(int8)200", narrowed);
    narrowed = (int8_t)0x17F;
    print_labelled("(int8)0x17f", narrowed);
    print_labelled("(uint8)-1", (uint8_t)-1);
    print_labelled("(uint16)-1", (uint16_t)-1);
    print_labelled("(int16)0xFFFF", (int16_t)0xFFFF);

    /* long can hold every unsigned int value on the target as on a 32-bit host */
    flag("int32 -1 < uint16 1: ", s32 < one);
    flag("int64 -1 < uint32 5: ", s64 < u32);
    flag("int16 -300 < int32 -1: ", s16 < s32);
    print_str("uint32 5 + int16 -300 = ");
    print_uint(u32 + (uint32_t)s16);
    putchar('\n');
    print_str("uint32 5 + int16 -1 = ");
    print_uint(u32 + minus_one);
    putchar('\n');
    flag("(int16 -1 + 0u) > 10: ", minus_one + 0u > 10);
    flag("uint64 1 > int64 -1 as uint64: ", u64 > (uint64_t)s64);
    flag("(unsigned)int16 -1 == (unsigned)-1: ", (unsigned)minus_one == (unsigned)-1);
    print_labelled("(int16 -300) / (uint8 7)", s16 / (uint8_t)7);
    print_labelled("(int16 -300) % (uint8 7)", s16 % (uint8_t)7);
    print_labelled("char '0'+'9'", '0' + '9');
    print_labelled("bool of 256", (_Bool)256);
    print_labelled("bool of 0.5", (_Bool)0.5f);
    print_labelled("(uint8)(200*10)", (uint8_t)(uc * 10));

#ifdef __65816__
    target_facts();
#endif
    return 0;
}
