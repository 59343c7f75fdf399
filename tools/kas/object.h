// What assembling one file produces: sections with their bytes and the fields the linker
// fills in, and the file's symbols.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "expr.h"

namespace kas {

enum class section_kind : uint8_t { text, rodata, data, bss, zpage, unknown };
enum class distance : uint8_t { near, far, huge };

// How a field is checked and stored once its value is known.
enum class field : uint8_t {
    imm8, imm16,          // immediates (a selector keeps the low bits instead of range-checking)
    dp, sr,               // direct page and stack offsets: 0..255
    abs_data,             // 16 bits; a symbolic value must lie in the data bank (0)
    abs_code,             // 16 bits; a symbolic value must lie in the instruction's bank
    abs_bank0,            // 16 bits; a symbolic value must lie in bank 0 (jmp (a), jmp [a])
    abs_any,              // 16 bits, forced with '!': the low 16 bits of any value
    long24,               // 24-bit address
    rel8, rel16,          // branch targets (or raw displacements)
    bank,                 // block-move bank byte
    data8, data16, data24, data32, data64,
};

struct fixup {
    uint32_t offset = 0;      // of the field in the section
    field kind = field::data8;
    expr value;
    uint32_t insn_start = 0;  // address of the instruction or data item (`*`)
    uint32_t insn_end = 0;    // end of the instruction (base of relative branches)
    bool displacement = false;
    int line = 0;
};

struct section {
    std::string name;
    section_kind kind = section_kind::unknown;
    distance dist = distance::near;
    bool dist_given = false;
    int line = 0;                // first `section` line
    std::vector<uint8_t> bytes;  // empty for bss
    uint32_t size = 0;
    uint32_t align = 1;          // bytes
    bool has_code = false, has_data = false;
    std::vector<fixup> fixups;
};

struct symbol_def {
    int section = -1;  // index into object::sections
    uint32_t offset = 0;
    int line = 0;
};

struct object {
    std::string file;
    std::vector<section> sections;
    std::map<std::string, symbol_def> symbols;  // labels defined in this file
    std::set<std::string> globals;              // `global` and `needs` names
    std::vector<std::pair<std::string, int>> needs;  // name and line
};

}  // namespace kas
