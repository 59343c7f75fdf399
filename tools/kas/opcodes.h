// Addressing modes and the opcode table of the 65816.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace kas {

enum class mode : uint8_t {
    implied, accumulator,
    imm_m, imm_x, imm8, sig8, imm16,  // immediates: M-sized, X-sized, byte, brk/cop/wdm, pea
    dp, dp_x, dp_y, dp_ind, dp_ind_x, dp_ind_y, dp_indl, dp_indl_y, pei,
    abs, abs_x, abs_y, abs_ind, abs_ind_x, abs_indl,
    long_, long_x,
    sr, sr_ind_y,
    rel8, rel16,
    block,
};

struct opcode_info {
    uint8_t opcode;
    const char *mnemonic;
    mode m;
};

const std::array<opcode_info, 256> &opcode_table();

// Opcode of mnemonic (lower case, aliases resolved) in mode m, if the pair exists.
std::optional<uint8_t> find_opcode(std::string_view mnemonic, mode m);

// Whether the mnemonic exists at all.
bool is_mnemonic(std::string_view mnemonic);

// The canonical mnemonic for an alias (ina -> inc, ...), else the mnemonic itself.
std::string_view canonical_mnemonic(std::string_view mnemonic);

// Bytes that follow the opcode in mode m (immediates sized by the width flags).
int operand_bytes(mode m, bool m16, bool x16);

}  // namespace kas
