// Type words and IC codes used by the target tests.
#pragma once

namespace tw {
constexpr int CHAR = 1, SHORT = 2, INT = 3, LONG = 4, LLONG = 5, FLOAT = 6, DOUBLE = 7,
              LDOUBLE = 8, VOID = 9, NPTR = 10, FPTR3 = 11, HPTR3 = 12, FPTR4 = 13, HPTR4 = 14,
              ARRAY = 15, STRUCT = 16, UNION = 17, FUNCTION = 19;
constexpr int U = 0x100, CONST = 0x200;
}  // namespace tw

namespace icc {
constexpr int MOVE = 2, OR = 16, EOR = 17, AND = 18, LSL = 25, LSR = 26, ADD = 27, SUB = 28,
              MUL = 29, DIV = 30, MOD = 31, NEGATE = 32, NOT = 33, NEG = 38, CONVERT = 50,
              TEST = 68, COMPARE = 77, PUSH = 78, ADDI2P = 81;
}  // namespace icc
