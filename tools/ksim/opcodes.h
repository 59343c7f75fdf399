// Opcode reference data of the 65816 and what is derived from it: cycle tables, instruction
// lengths and a one-line disassembler for the trace.
#pragma once

#include <cstdint>
#include <string>

namespace ksim {

enum class mode : uint8_t {
    implied, accumulator, imm8, imm16, imm_m, imm_x, signature, dp, dp_x, dp_y, dp_ind, dp_x_ind,
    dp_ind_y, dp_long, dp_long_y, abs, abs_x, abs_y, long_, long_x, abs_ind, abs_x_ind, abs_long,
    sr, sr_ind_y, rel8, rel16, block
};

// Cycle rules of an opcode (bit set).
enum : uint16_t {
    r_m = 1,      // +1 when the accumulator is 16 bits wide
    r_2m = 2,     // +2 when the accumulator is 16 bits wide (read-modify-write)
    r_x = 4,      // +1 when the index registers are 16 bits wide
    r_dl = 8,     // +1 when the low byte of D is not zero
    r_ix = 16,    // +1 when X=0, or when indexing crosses a page
    r_br = 32,    // conditional branch: +1 taken, +1 more for a page crossing in emulation mode
    r_pg = 64,    // BRA: +1 for a page crossing in emulation mode
    r_e = 128,    // -1 in emulation mode
    r_mv = 256,   // block move: the count is per byte
    r_halt = 512  // WAI, STP
};

struct opcode_info {
    const char *mnemonic;
    mode addressing;
    uint8_t base_cycles;
    uint16_t rules;
};

extern const opcode_info opcode_table[256];

// Cycles of an opcode before the run-time extras (page crossing, taken branches), indexed by
// cycle_class(): bit 0 X flag, bit 1 M flag, bit 2 DL != 0, bit 3 E.
struct cycle_tables {
    uint8_t cycles[16][256];
};
const cycle_tables &fixed_cycles();

inline unsigned cycle_class(uint8_t p, uint16_t d, bool e) {
    return ((p >> 4) & 3) | ((d & 0xFF) ? 4 : 0) | (e ? 8 : 0);
}

// Length in bytes of an instruction with the given opcode under the given widths.
unsigned instruction_length(uint8_t opcode, bool m16, bool x16);

// "lda $12,x"-style text of the instruction whose bytes start at `bytes` (at least 4 readable).
std::string disassemble(const uint8_t *bytes, uint32_t pc, bool m16, bool x16);

}  // namespace ksim
