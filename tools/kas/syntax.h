// Line and operand syntax of the assembly text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "expr.h"

namespace kas {

// One source line split into its parts. `op` is lower case; `operand` is trimmed and free
// of the comment.
struct source_line {
    std::vector<std::string> labels;
    std::string op;
    std::string operand;
    std::string constant;  // name of a `name = expr` / `name equ expr` line (operand = expr)
    std::string error;
};

source_line split_line(std::string_view text);

// Syntactic operand forms; the addressing mode is chosen from them and the mnemonic.
enum class form {
    none, accumulator, immediate, direct, direct_x, direct_y, stack,
    ind, ind_x, ind_y, ind_s_y, indl, indl_y, pair,
};

struct operand {
    form f = form::none;
    char force = 0;  // '!' absolute or '>' long
    expr value;
    expr second;     // destination bank of a block move
    bool second_immediate = false;
    bool signed_start = false;  // written with a leading + or - (raw branch displacement)
};

struct operand_parse {
    bool ok = false;
    operand op;
    std::string error;
};

operand_parse parse_operand(std::string_view text, const std::string &scope);

std::string_view trim(std::string_view s);
std::string lower(std::string_view s);

}  // namespace kas
