/* Base64 and hexadecimal encoding: encode and decode with padding over the standard
   test strings and over all 256 byte values, reject malformed input, and round-trip
   checks; the decoder uses a 256-entry reverse table built at run time. */
#include <stdint.h>

#include "print_helpers.h"

static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
/* Maps a character to its 6-bit value, or -1 outside the alphabet. main must fill it before the
   first decode; the element type is signed to hold the -1. */
static int8_t reverse[256];

/* Writes four characters per started group of three bytes plus a terminator, and returns the
   length without the terminator. For 256 bytes that is 86 groups, 344 characters, so out needs 345
   bytes. */
static unsigned encode(const uint8_t *in, unsigned n, char *out)
{
    unsigned i, o = 0;
    /* Written as i + 2 < n because n - 2 would wrap for an unsigned n below 2. */
    for (i = 0; i + 2 < n; i += 3) {
        /* "foo" gives 0x666F6F, which splits into 25, 38, 61, 47 and so "Zm9v". The casts keep the
           shifts from overflowing a 16-bit int. */
        uint32_t v = (uint32_t)in[i] << 16 | (uint32_t)in[i + 1] << 8 | in[i + 2];
        out[o++] = alphabet[(v >> 18) & 63];
        out[o++] = alphabet[(v >> 12) & 63];
        out[o++] = alphabet[(v >> 6) & 63];
        out[o++] = alphabet[v & 63];
    }
    /* One or two bytes remain, with zeros for the missing ones: "f" becomes "Zg==" and "fo"
       becomes "Zm8=". */
    if (i < n) {
        uint32_t v = (uint32_t)in[i] << 16 | (i + 1 < n ? (uint32_t)in[i + 1] << 8 : 0);
        out[o++] = alphabet[(v >> 18) & 63];
        out[o++] = alphabet[(v >> 12) & 63];
        out[o++] = i + 1 < n ? alphabet[(v >> 6) & 63] : '=';
        out[o++] = '=';
    }
    out[o] = 0;
    return o;
}

/* returns the decoded length, or -1 for malformed input */
static int decode(const char *in, uint8_t *out)
{
    int n = 0, o = 0, i;
    while (in[n])
        n++;
    if (n % 4 != 0)
        return -1;
    for (i = 0; i < n; i += 4) {
        uint32_t v = 0;
        int j, padding = 0;
        for (j = 0; j < 4; j++) {
            unsigned char c = (unsigned char)in[i + j];
            /* Padding counts only in the last two places of the final group; elsewhere '=' falls
               through to the table, where it is -1. */
            if (c == '=' && i + 4 == n && j >= 2) {
                padding++;
                v <<= 6;
                continue;
            }
            /* Also rejects a character after padding, as in "Zg=A". Groups decoded earlier have
               already been written to out by then. */
            if (reverse[c] < 0 || padding)
                return -1;
            v = v << 6 | (uint32_t)reverse[c];
        }
        /* Padding shifted in zeros, so the bytes stay aligned: "Zg==" gives 0x660000 and only 0x66
           is stored. */
        out[o++] = (uint8_t)(v >> 16);
        if (padding < 2)
            out[o++] = (uint8_t)(v >> 8);
        if (padding < 1)
            out[o++] = (uint8_t)v;
    }
    return o;
}

static void hex_line(const uint8_t *p, int n)
{
    while (n-- > 0)
        print_hex(*p++, 2);
    putchar('\n');
}

int main(void)
{
    static const char *const samples[] = {"", "f", "fo", "foo", "foob", "fooba", "foobar", "65816 native mode"};
    static const char *const bad[] = {"Zm9v=", "Zm=v", "Zm9v!A==", "====", "Zg=A"};
    static uint8_t all[256], back[256];
    static char text[400];
    unsigned i;
    int n, same = 1;

    /* The zero left by static storage would mean 'A', so every entry is marked invalid first. */
    for (i = 0; i < 256; i++)
        reverse[i] = -1;
    for (i = 0; i < 64; i++)
        reverse[(unsigned char)alphabet[i]] = (int8_t)i;

    for (i = 0; i < sizeof samples / sizeof samples[0]; i++) {
        const char *s = samples[i];
        unsigned length = 0;
        while (s[length])
            length++;
        encode((const uint8_t *)s, length, text);
        print_str(text);
        n = decode(text, back);
        putchar(' ');
        print_int(n);
        putchar(' ');
        hex_line(back, n);
    }
    for (i = 0; i < sizeof bad / sizeof bad[0]; i++) {
        print_int(decode(bad[i], back));
        putchar(' ');
    }
    putchar('\n');
    for (i = 0; i < 256; i++)
        all[i] = (uint8_t)(255 - i);
    print_labelled("encoded all", (int32_t)encode(all, 256, text));
    /* Cuts the text for display only, which is why it is encoded again before decoding. */
    text[40] = 0;
    print_str(text);
    putchar('\n');
    encode(all, 256, text);
    n = decode(text, back);
    /* One differing byte clears same for good. */
    for (i = 0; i < 256; i++)
        same &= all[i] == back[i];
    print_labelled("decoded all", n);
    print_labelled("round trip", same);
    return 0;
}
