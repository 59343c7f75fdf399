// Expressions of the assembly text: numbers, symbols, +, -, parentheses and the selectors < and ^.
// Symbols are resolved by the linker, so expressions are kept as trees until then.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kas {

struct expr_node {
    enum class op : uint8_t { number, symbol, here, negate, add, sub, low16, high };
    op kind = op::number;
    int64_t value = 0;
    bool above_int64_max = false;  // a number written above 2^63-1: value holds its bits
    std::string name;  // symbol name (local @labels already qualified by their scope)
    int left = -1, right = -1;
};

struct expr {
    std::vector<expr_node> nodes;
    int root = -1;
    int literal_digits = 0;  // digits of a lone $ literal ($0034 gives 4), else 0
};

struct expr_parse {
    bool ok = false;
    expr value;
    size_t end = 0;  // characters consumed
    std::string error;
};

// Parses the longest expression at the start of text. Local labels (@name) are qualified
// with scope.
expr_parse parse_expr(std::string_view text, const std::string &scope);

bool has_symbols(const expr &e);
void collect_symbols(const expr &e, std::vector<std::string> &out);
// Whether the whole expression is under a selector (< or ^).
bool has_selector(const expr &e);
// Replaces the named constants by their values.
void substitute_constants(expr &e, const std::map<std::string, int64_t> &constants);

using symbol_lookup = std::function<std::optional<int64_t>(const std::string &)>;
// Value of e with `*` = here; on an unknown symbol returns nothing and names it in *missing.
// Arithmetic is signed 64-bit; a result that does not fit (-2^63 .. 2^63-1, or up to 2^64-1
// when a number written above 2^63-1 takes part) sets *overflow and wraps.
std::optional<int64_t> evaluate(const expr &e, const symbol_lookup &lookup, int64_t here,
                                std::string *missing, bool *overflow = nullptr);
// The message for an expression whose value overflows.
inline const char *overflow_message() { return "expression overflows 64 bits"; }

// Helpers shared by the line parser.
bool is_symbol_start(char c);
bool is_symbol_char(char c);

}  // namespace kas
