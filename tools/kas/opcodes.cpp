// Lookups over the opcode table.
#include "opcodes.h"

#include <map>
#include <string>

namespace kas {

namespace {

// Answers whether a mnemonic exists, which opcode it has in a given mode and how many operand
// bytes follow. Name lookups first replace an alias by its canonical spelling and then search an
// index built from the opcode table on first use. `operand_bytes` works from the mode alone, plus
// the register widths for immediates.
struct alias {
    std::string_view name, canonical;
};

// Alternative spellings accepted for some instructions.
constexpr alias aliases[] = {
    {"ina", "inc"}, {"dea", "dec"}, {"tas", "tcs"}, {"tsa", "tsc"}, {"tad", "tcd"},
    {"tda", "tdc"}, {"swa", "xba"}, {"blt", "bcc"}, {"bge", "bcs"},
};

// Relies on `block` being the last enumerator; a mode added after it would index past the end of
// the rows.
constexpr size_t mode_count = static_cast<size_t>(mode::block) + 1;

// Opcode per mode for each mnemonic, -1 where the mode does not exist.
using mode_row = std::array<int16_t, mode_count>;

const std::map<std::string, mode_row, std::less<>> &opcode_index() {
    static const auto index = [] {
        std::map<std::string, mode_row, std::less<>> m;
        for (const opcode_info &info : opcode_table()) {
            auto [it, fresh] = m.try_emplace(info.mnemonic);
            // A new row is filled with -1 once, before its first opcode goes in. Zero cannot mark
            // a missing mode because it is a valid opcode, which is also why rows hold 16-bit
            // values.
            if (fresh) it->second.fill(-1);
            it->second[static_cast<size_t>(info.m)] = info.opcode;
        }
        return m;
    }();
    return index;
}

}  // namespace

std::string_view canonical_mnemonic(std::string_view mnemonic) {
    for (const alias &a : aliases)
        if (a.name == mnemonic) return a.canonical;
    return mnemonic;
}

std::optional<uint8_t> find_opcode(std::string_view mnemonic, mode m) {
    const auto &index = opcode_index();
    auto it = index.find(canonical_mnemonic(mnemonic));
    // An unknown mnemonic and a known one without this mode both give nullopt; `is_mnemonic` tells
    // them apart.
    if (it == index.end() || it->second[static_cast<size_t>(m)] < 0) return std::nullopt;
    return static_cast<uint8_t>(it->second[static_cast<size_t>(m)]);
}

bool is_mnemonic(std::string_view mnemonic) {
    const auto &index = opcode_index();
    return index.find(canonical_mnemonic(mnemonic)) != index.end();
}

int operand_bytes(mode m, bool m16, bool x16) {
    switch (m) {
    case mode::implied: case mode::accumulator: return 0;
    // Only these two modes depend on the width flags: a 16-bit register takes a two-byte
    // immediate, an 8-bit one a single byte.
    case mode::imm_m: return m16 ? 2 : 1;
    case mode::imm_x: return x16 ? 2 : 1;
    case mode::imm8: case mode::sig8: return 1;
    case mode::dp: case mode::dp_x: case mode::dp_y: case mode::dp_ind: case mode::dp_ind_x:
    case mode::dp_ind_y: case mode::dp_indl: case mode::dp_indl_y: case mode::pei:
    case mode::sr: case mode::sr_ind_y: case mode::rel8:
        return 1;
    case mode::imm16: case mode::abs: case mode::abs_x: case mode::abs_y: case mode::abs_ind:
    case mode::abs_ind_x: case mode::abs_indl: case mode::rel16: case mode::block:
        return 2;
    case mode::long_: case mode::long_x: return 3;
    }
    return 0;
}

}  // namespace kas
