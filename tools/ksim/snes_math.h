// The multiply/divide unit at $4202-$4206 (inputs) and $4214-$4217 (results).
//
// Timing model: a write to $4203 starts an 8 x 8 multiply, a write to $4206 a 16 / 8 divide.
// Times are the CPU cycle counter at the end of the accessing instruction (the write or read is
// the last bus cycle of a store or load). A read at least 8 cycles (multiply) or 16 cycles
// (divide) after the starting write returns the new result; an earlier read returns the result
// registers as they were before the operation started (the previous result). Division by zero
// gives the quotient $FFFF and the dividend as remainder.
#pragma once

#include <cstdint>

namespace ksim {

struct snes_math {
    uint8_t multiplicand = 0xFF;   // $4202
    uint16_t dividend = 0xFFFF;    // $4204/$4205
    uint16_t quotient = 0;         // $4214/$4215 once ready
    uint16_t product = 0;          // $4216/$4217 once ready (product or remainder)
    uint16_t old_quotient = 0;     // visible until the operation completes
    uint16_t old_product = 0;
    uint64_t ready_at = 0;         // cycle from which the new results are visible
};

constexpr uint32_t snes_math_first = 0x4202, snes_math_last = 0x4217;

inline bool is_snes_math_address(uint32_t addr) {
    return addr >= snes_math_first && addr <= snes_math_last;
}

void snes_math_write(snes_math &unit, uint32_t addr, uint8_t value, uint64_t now);
// Returns false when the address is not one of the result registers (plain memory then).
bool snes_math_read(const snes_math &unit, uint32_t addr, uint64_t now, uint8_t &value);

}  // namespace ksim
