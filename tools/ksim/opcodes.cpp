// Tables derived from the opcode reference: fixed cycle counts, lengths and disassembly.
#include "opcodes.h"

#include <cstdio>

namespace ksim {

namespace {

// Adds up the costs that are known from the class alone. With base 4 and rules r_m and r_dl, class
// 4 (16-bit accumulator, DL not zero) gives 6 and class 6 (8-bit accumulator) gives 5. Branch,
// page-crossing and per-byte move costs depend on the run and are not included.
unsigned fixed_count(const opcode_info &info, unsigned cls) {
    // The bits must match cycle_class(), whose result indexes the finished tables.
    bool x8 = cls & 1, m8 = cls & 2, dl = cls & 4, e = cls & 8;
    unsigned n = info.base_cycles;
    if (!m8 && (info.rules & r_m)) n += 1;
    if (!m8 && (info.rules & r_2m)) n += 2;
    if (!x8 && (info.rules & r_x)) n += 1;
    // Wide index registers always pay this cycle. With 8-bit ones it depends on a page crossing,
    // which is not known here.
    if (!x8 && (info.rules & r_ix)) n += 1;
    if (dl && (info.rules & r_dl)) n += 1;
    if (e && (info.rules & r_e)) n -= 1;
    return n;
}

cycle_tables build_cycle_tables() {
    cycle_tables t{};
    for (unsigned cls = 0; cls < 16; ++cls)
        for (unsigned op = 0; op < 256; ++op)
            t.cycles[cls][op] = static_cast<uint8_t>(fixed_count(opcode_table[op], cls));
    return t;
}

// Counts the bytes after the opcode. Only the two immediate modes that follow a register width
// vary.
unsigned operand_length(mode m, bool m16, bool x16) {
    switch (m) {
    case mode::implied: case mode::accumulator: return 0;
    case mode::imm_m: return m16 ? 2 : 1;
    case mode::imm_x: return x16 ? 2 : 1;
    case mode::imm16: case mode::abs: case mode::abs_x: case mode::abs_y: case mode::abs_ind:
    case mode::abs_x_ind: case mode::abs_long: case mode::rel16: case mode::block: return 2;
    case mode::long_: case mode::long_x: return 3;
    // Covers the one-byte operands: imm8, signature, direct page, stack relative and rel8. A new
    // mode of another size needs its own case, or it silently counts as one byte.
    default: return 1;
    }
}

}  // namespace

const cycle_tables &fixed_cycles() {
    // Built on the first call and then shared; C++ makes this initialization happen once even with
    // several threads.
    static const cycle_tables tables = build_cycle_tables();
    return tables;
}

unsigned instruction_length(uint8_t opcode, bool m16, bool x16) {
    return 1 + operand_length(opcode_table[opcode].addressing, m16, x16);
}

std::string disassemble(const uint8_t *b, uint32_t pc, bool m16, bool x16) {
    const opcode_info &info = opcode_table[b[0]];
    // Operands are little-endian: AF 56 34 12 gives v24 = $123456. All four bytes are read before
    // the mode is known, so even a one-byte instruction needs four readable ones.
    unsigned v8 = b[1], v16 = b[1] | b[2] << 8, v24 = v16 | b[3] << 16;
    char text[64];
    const char *mn = info.mnemonic;
    // There is no default case, so a new mode must be added here or `text` would be returned
    // unset.
    switch (info.addressing) {
    case mode::implied: std::snprintf(text, sizeof text, "%s", mn); break;
    case mode::accumulator: std::snprintf(text, sizeof text, "%s a", mn); break;
    case mode::imm8:
        // wdm's operand is a service number, written without '#'
        std::snprintf(text, sizeof text, b[0] == 0x42 ? "%s $%02X" : "%s #$%02X", mn, v8);
        break;
    case mode::signature: std::snprintf(text, sizeof text, "%s #$%02X", mn, v8); break;
    case mode::imm16: std::snprintf(text, sizeof text, "%s #$%04X", mn, v16); break;
    case mode::imm_m: case mode::imm_x: {
        // The widths must be those passed to instruction_length, or text and byte count disagree.
        bool wide = info.addressing == mode::imm_m ? m16 : x16;
        if (wide) std::snprintf(text, sizeof text, "%s #$%04X", mn, v16);
        else std::snprintf(text, sizeof text, "%s #$%02X", mn, v8);
        break;
    }
    case mode::dp: std::snprintf(text, sizeof text, "%s $%02X", mn, v8); break;
    case mode::dp_x: std::snprintf(text, sizeof text, "%s $%02X,x", mn, v8); break;
    case mode::dp_y: std::snprintf(text, sizeof text, "%s $%02X,y", mn, v8); break;
    case mode::dp_ind: std::snprintf(text, sizeof text, "%s ($%02X)", mn, v8); break;
    case mode::dp_x_ind: std::snprintf(text, sizeof text, "%s ($%02X,x)", mn, v8); break;
    case mode::dp_ind_y: std::snprintf(text, sizeof text, "%s ($%02X),y", mn, v8); break;
    case mode::dp_long: std::snprintf(text, sizeof text, "%s [$%02X]", mn, v8); break;
    case mode::dp_long_y: std::snprintf(text, sizeof text, "%s [$%02X],y", mn, v8); break;
    case mode::abs: std::snprintf(text, sizeof text, "%s $%04X", mn, v16); break;
    case mode::abs_x: std::snprintf(text, sizeof text, "%s $%04X,x", mn, v16); break;
    case mode::abs_y: std::snprintf(text, sizeof text, "%s $%04X,y", mn, v16); break;
    case mode::long_: std::snprintf(text, sizeof text, "%s $%06X", mn, v24); break;
    case mode::long_x: std::snprintf(text, sizeof text, "%s $%06X,x", mn, v24); break;
    case mode::abs_ind: std::snprintf(text, sizeof text, "%s ($%04X)", mn, v16); break;
    case mode::abs_x_ind: std::snprintf(text, sizeof text, "%s ($%04X,x)", mn, v16); break;
    case mode::abs_long: std::snprintf(text, sizeof text, "%s [$%04X]", mn, v16); break;
    case mode::sr: std::snprintf(text, sizeof text, "%s $%02X,s", mn, v8); break;
    case mode::sr_ind_y: std::snprintf(text, sizeof text, "%s ($%02X,s),y", mn, v8); break;
    case mode::rel8:
        // The offset is signed and counts from the next instruction: at $8010 an operand of $F0
        // gives $8010 + 2 - 16 = $8002. The mask keeps the target in the bank.
        std::snprintf(text, sizeof text, "%s $%04X", mn, (pc + 2 + static_cast<int8_t>(v8)) & 0xFFFF);
        break;
    // No sign extension is needed, since the mask drops the carry: at $8000, $FFFD gives $18000,
    // which becomes $8000.
    case mode::rel16: std::snprintf(text, sizeof text, "%s $%04X", mn, (pc + 3 + v16) & 0xFFFF); break;
    // The encoding holds the destination bank first, but the text names the source first: 54 7F 01
    // prints as "mvn $01,$7F".
    case mode::block: std::snprintf(text, sizeof text, "%s $%02X,$%02X", mn, b[2], b[1]); break;
    }
    return text;
}

}  // namespace ksim
