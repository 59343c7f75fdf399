/* SHA-256 of short messages: eight 32-bit working variables live across every round,
   32-bit rotations and shifts, a 64-entry constant table and a 64-word schedule, and
   the padding with the bit length in big-endian order; checked against the standard
   test vectors "abc", the two-block 56-byte message and the empty message. */
#include <stdint.h>

#include "print_helpers.h"

/* Each message is hashed in one call: sha256 loads the starting state into h, feeds message bytes
   and padding through a 64-byte block, and calls compress whenever the block fills. compress
   expands the block into the schedule, runs the 64 rounds on copies of the state and adds the
   result back into h, which is how one block influences the next. main then prints the eight words
   as one line of hex. */
static const uint32_t k[64] = {
    0x428a2f98UL, 0x71374491UL, 0xb5c0fbcfUL, 0xe9b5dba5UL, 0x3956c25bUL, 0x59f111f1UL, 0x923f82a4UL, 0xab1c5ed5UL,
    0xd807aa98UL, 0x12835b01UL, 0x243185beUL, 0x550c7dc3UL, 0x72be5d74UL, 0x80deb1feUL, 0x9bdc06a7UL, 0xc19bf174UL,
    0xe49b69c1UL, 0xefbe4786UL, 0x0fc19dc6UL, 0x240ca1ccUL, 0x2de92c6fUL, 0x4a7484aaUL, 0x5cb0a9dcUL, 0x76f988daUL,
    0x983e5152UL, 0xa831c66dUL, 0xb00327c8UL, 0xbf597fc7UL, 0xc6e00bf3UL, 0xd5a79147UL, 0x06ca6351UL, 0x14292967UL,
    0x27b70a85UL, 0x2e1b2138UL, 0x4d2c6dfcUL, 0x53380d13UL, 0x650a7354UL, 0x766a0abbUL, 0x81c2c92eUL, 0x92722c85UL,
    0xa2bfe8a1UL, 0xa81a664bUL, 0xc24b8b70UL, 0xc76c51a3UL, 0xd192e819UL, 0xd6990624UL, 0xf40e3585UL, 0x106aa070UL,
    0x19a4c116UL, 0x1e376c08UL, 0x2748774cUL, 0x34b0bcb5UL, 0x391c0cb3UL, 0x4ed8aa4aUL, 0x5b9cca4fUL, 0x682e6ff3UL,
    0x748f82eeUL, 0x78a5636fUL, 0x84c87814UL, 0x8cc70208UL, 0x90befffaUL, 0xa4506cebUL, 0xbef9a3f7UL, 0xc67178f2UL,
};

/* n must be from 1 to 31, because 0 would make the left shift 32, the full width of x. */
static uint32_t rotr(uint32_t x, int n)
{
    return (x >> n) | (x << (32 - n));
}

static void compress(uint32_t h[8], const uint8_t block[64])
{
    uint32_t w[64], a, b, c, d, e, f, g, hh;
    int i;
    /* The bytes are widened before shifting, since a promoted int may have just 16 bits. "abc"
       with its padding starts with the word 0x61626380. */
    for (i = 0; i < 16; i++)
        w[i] = (uint32_t)block[4 * i] << 24 | (uint32_t)block[4 * i + 1] << 16 | (uint32_t)block[4 * i + 2] << 8 |
               block[4 * i + 3];
    for (i = 16; i < 64; i++) {
        uint32_t s0 = rotr(w[i - 15], 7) ^ rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
        uint32_t s1 = rotr(w[i - 2], 17) ^ rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
        w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    a = h[0], b = h[1], c = h[2], d = h[3], e = h[4], f = h[5], g = h[6], hh = h[7];
    for (i = 0; i < 64; i++) {
        uint32_t t1 = hh + (rotr(e, 6) ^ rotr(e, 11) ^ rotr(e, 25)) + ((e & f) ^ (~e & g)) + k[i] + w[i];
        uint32_t t2 = (rotr(a, 2) ^ rotr(a, 13) ^ rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
        /* The order matters: each variable takes its neighbour's old value before that neighbour
           changes, and e needs d before d becomes c. */
        hh = g, g = f, f = e, e = d + t1, d = c, c = b, b = a, a = t1 + t2;
    }
    h[0] += a, h[1] += b, h[2] += c, h[3] += d, h[4] += e, h[5] += f, h[6] += g, h[7] += hh;
}

static void sha256(const char *message, uint32_t h[8])
{
    static const uint32_t initial[8] = {0x6a09e667UL, 0xbb67ae85UL, 0x3c6ef372UL, 0xa54ff53aUL,
                                        0x510e527fUL, 0x9b05688cUL, 0x1f83d9abUL, 0x5be0cd19UL};
    uint8_t block[64];
    uint32_t length = 0, i;
    int n = 0, done = 0;
    for (i = 0; i < 8; i++)
        h[i] = initial[i];
    while (message[length])
        length++;
    /* One byte is added per pass, and i keeps counting past the end of the message to select the
       padding. */
    for (i = 0; !done; i++) {
        if (i < length) {
            block[n++] = (uint8_t)message[i];
        } else if (i == length) {
            block[n++] = 0x80;
        } else if (n == 56) {
            uint32_t bits = length * 8;
            int j;
            /* The upper half of the 64-bit length is written as zero, so the bit count must fit in
               32 bits. */
            for (j = 0; j < 4; j++)
                block[n++] = 0;
            for (j = 3; j >= 0; j--)
                block[n++] = (uint8_t)(bits >> (8 * j));
            done = 1;
        } else {
            block[n++] = 0;
        }
        /* Tested after every byte, including the length bytes, so the last block is compressed
           before done ends the loop. */
        if (n == 64) {
            compress(h, block);
            n = 0;
        }
    }
}

int main(void)
{
    static const char *const messages[] = {
        "abc", "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "",
        "The quick brown fox jumps over the lazy dog",
    };
    uint32_t h[8];
    unsigned m, i;

    for (m = 0; m < sizeof messages / sizeof messages[0]; m++) {
        sha256(messages[m], h);
        for (i = 0; i < 8; i++)
            print_hex(h[i], 8);
        putchar('\n');
    }
    return 0;
}
