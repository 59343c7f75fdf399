// The header of token objects and their scrambling counter, shared by the
// writer (-wpo output) and the reader (an input beginning with a zero byte).
#pragma once
#include <cstdint>
#include <cstdio>

constexpr uint8_t TOKEN_SCRAMBLE_START = 0x5a;
extern uint8_t token_scramble;  // running counter; low 8 bits XOR every byte after the header

// Writes the zero byte and "KELP"; starts the counter.
void write_token_object_header(FILE *f);

// Checks the four letters after the zero byte (error 300 on a mismatch) and
// starts the counter.
void check_token_object_header(FILE *f);
