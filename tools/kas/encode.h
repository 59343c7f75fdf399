// Encoder of single 65816 instructions, shared by the assembler and the simulator's CPU tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kas {

struct encoded {
    bool ok;
    std::vector<uint8_t> bytes;
    std::string error;
};

// One instruction in 65xx syntax ($ hex numbers, no symbols) placed at address pc (24-bit);
// m16/x16: whether accumulator and index immediates are 16 bits wide.
encoded encode_instruction(const std::string &text, uint32_t pc, bool m16, bool x16);

}  // namespace kas
