/* Checksums over buffers: CRC-16/CCITT (bitwise, two initial values), CRC-32 both
   bitwise and through a table built at run time, Adler-32 and Fletcher-16; over the
   standard check string and over a generated kilobyte, fed whole and in pieces. */
#include <stdint.h>

#include "print_helpers.h"

/* Computes several checksums and cross-checks two CRC-32 methods against each other. main fills
   this table through build_table before crc32_update reads it; the other checksum functions need
   no preparation. Results go through line, first for short strings, then for the generated block,
   whose CRC is also built up from pieces and compared with the bitwise result. */
static uint32_t crc_table[256];

/* Works from the top bit down: a byte enters the high half of crc, and a 1 shifted out applies the
   polynomial. The caller supplies the starting value and nothing is inverted at the end, so a
   result can be passed back in to continue. */
static uint16_t crc16_ccitt(uint16_t crc, const uint8_t *p, unsigned n)
{
    while (n--) {
        int bit;
        crc ^= (uint16_t)((unsigned)*p++ << 8);
        for (bit = 0; bit < 8; bit++)
            crc = (crc & 0x8000u) ? (uint16_t)((crc << 1) ^ 0x1021u) : (uint16_t)(crc << 1);
    }
    return crc;
}

/* Works from the low bit up. Subtracting the low bit from 0 gives a mask of all ones or all zeros,
   which applies the polynomial without a branch. */
static uint32_t crc32_bitwise(const uint8_t *p, unsigned n)
{
    uint32_t crc = 0xFFFFFFFFUL;
    while (n--) {
        int bit;
        crc ^= *p++;
        for (bit = 0; bit < 8; bit++)
            crc = (crc >> 1) ^ (0xEDB88320UL & (0 - (crc & 1)));
    }
    return ~crc;
}

static void build_table(void)
{
    uint32_t i;
    for (i = 0; i < 256; i++) {
        uint32_t c = i;
        int k;
        /* Eight shift steps are done in advance for one byte value. Entry 128 shifts down to 1 in
           seven steps, and the eighth makes it EDB88320. */
        for (k = 0; k < 8; k++)
            c = c & 1 ? 0xEDB88320UL ^ (c >> 1) : c >> 1;
        crc_table[i] = c;
    }
}

static uint32_t crc32_update(uint32_t crc, const uint8_t *p, unsigned n)
{
    /* Undoes the final inversion of the previous call, so pieces can be chained; a first call
       passes 0, which becomes FFFFFFFF. */
    crc = ~crc;
    while (n--)
        crc = crc_table[(crc ^ *p++) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

static uint32_t adler32(const uint8_t *p, unsigned n)
{
    uint32_t a = 1, b = 0;
    while (n--) {
        /* Reducing after each byte keeps both sums below 65521, so b fits the upper half of the
           result. */
        a = (a + *p++) % 65521UL;
        b = (b + a) % 65521UL;
    }
    return (b << 16) | a;
}

static uint16_t fletcher16(const uint8_t *p, unsigned n)
{
    uint16_t a = 0, b = 0;
    while (n--) {
        a = (uint16_t)((a + *p++) % 255);
        b = (uint16_t)((b + a) % 255);
    }
    return (uint16_t)((b << 8) | a);
}

static uint8_t block[1024];

static void line(const char *label, uint32_t value, int digits)
{
    print_str(label);
    putchar(' ');
    print_hex(value, digits);
    putchar('\n');
}

int main(void)
{
    static const uint8_t check[] = "123456789";
    static const uint8_t wiki[] = "Wikipedia";
    uint32_t state = 1, crc;
    unsigned i;

    build_table();
    line("crc16 ffff", crc16_ccitt(0xFFFF, check, 9), 4);
    line("crc16 0000", crc16_ccitt(0, check, 9), 4);
    line("crc32 bitwise", crc32_bitwise(check, 9), 8);
    line("crc32 table", crc32_update(0, check, 9), 8);
    line("table[1]", crc_table[1], 8);
    line("table[255]", crc_table[255], 8);
    line("adler32", adler32(wiki, 9), 8);
    line("fletcher16", fletcher16((const uint8_t *)"abcde", 5), 4);

    /* The generator must start from a nonzero state, since zero would reproduce itself. */
    for (i = 0; i < sizeof block; i++) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        block[i] = (uint8_t)(state >> 24);
    }
    line("block crc16", crc16_ccitt(0xFFFF, block, sizeof block), 4);
    line("block crc32", crc32_update(0, block, sizeof block), 8);
    crc = 0;
    /* Ten pieces of 100 bytes are followed by one of 24, because 1024 - 1000 is less than 100. */
    for (i = 0; i < sizeof block; i += 100)
        crc = crc32_update(crc, block + i, sizeof block - i < 100 ? sizeof block - i : 100);
    line("pieces crc32", crc, 8);
    line("pieces match", crc == crc32_bitwise(block, sizeof block), 1);
    line("block adler32", adler32(block, sizeof block), 8);
    line("block fletcher16", fletcher16(block, sizeof block), 4);
    return 0;
}
