// Choosing the opcode and operand field of one instruction, and storing field values.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "object.h"
#include "opcodes.h"
#include "syntax.h"

namespace kas {

struct sizing {
    bool m16 = true, x16 = true;
    std::function<bool(const std::string &)> is_zpage;  // may be empty
};

struct field_plan {
    field kind;
    uint32_t at;  // offset in the instruction
    const expr *value;
};

struct instruction_plan {
    uint8_t opcode = 0;
    mode m = mode::implied;
    uint32_t size = 1;
    std::vector<field_plan> fields;
    bool displacement = false;
};

// Plans mnemonic (lower case) with its parsed operand; returns an error text or "".
std::string plan_instruction(const std::string &mnemonic, const operand &op, const sizing &ctx,
                             instruction_plan &plan);

struct field_value {
    int64_t value = 0;
    bool symbolic = false;     // the value depends on where the linker put something
    bool selector = false;     // written under < or ^: keep the low bits
    bool displacement = false; // relative field given as the raw displacement
    uint32_t insn_start = 0;   // address of the instruction
    uint32_t insn_end = 0;     // address after it (within its bank)
};

// Checks v for the field kind and stores it at bytes[at]; returns an error text or "".
std::string store_field(std::vector<uint8_t> &bytes, size_t at, field kind, const field_value &v);

// Width of a field in bytes.
uint32_t field_width(field kind);

}  // namespace kas
