// Expression parser and evaluator.
#include "expr.h"

#include <cctype>
#include <cstdint>
#include <limits>

namespace kas {

// '@' may open a name but is not accepted by is_symbol_char, so a@b reads as the symbol a and the
// parse ends at the '@'.
bool is_symbol_start(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '@';
}

bool is_symbol_char(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.';
}

namespace {

// max_depth bounds the parser's recursion through parentheses, signs and selectors; max_nodes
// bounds the tree. A chain like 1+1+1 adds no parser depth, yet it builds a left-leaning tree that
// collect and evaluator::node walk recursively.
constexpr int max_depth = 64;
constexpr size_t max_nodes = 512;

int digit_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    // Higher than the bases in use, so digits() refuses the character as a bad digit.
    return 99;
}

// Recursive descent: sum handles binary + and -, unary the signs and selectors, primary the
// operands. The methods that build nodes return an index into out.nodes, or -1 once fail() has
// stored a message. Children are added before their parent. text and scope refer to the caller's
// strings, which must outlive the parser.
struct parser {
    parser(std::string_view t, const std::string &s) : text(t), scope(s) {}
    std::string_view text;
    const std::string &scope;
    size_t pos = 0;
    int depth = 0;
    bool above_int64_max = false;  // of the last number read
    std::string error;
    expr out;

    char peek() const { return pos < text.size() ? text[pos] : '\0'; }
    void skip_blanks() {
        while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
    }
    // The first message wins, so a failure deep inside is not replaced while the outer levels
    // unwind.
    bool fail(std::string message) {
        if (error.empty()) error = std::move(message);
        return false;
    }
    int add(expr_node node) {
        if (out.nodes.size() >= max_nodes) return fail("expression too long"), -1;
        out.nodes.push_back(std::move(node));
        return static_cast<int>(out.nodes.size()) - 1;
    }
    int add_op(expr_node::op kind, int left, int right = -1) {
        expr_node n;
        n.kind = kind;
        n.left = left;
        n.right = right;
        return add(std::move(n));
    }

    // Digits in the given base; a letter or digit run that is not a number is an error.
    bool digits(int base, int64_t &value, int &count) {
        uint64_t v = 0;
        count = 0;
        while (pos < text.size() && std::isalnum(static_cast<unsigned char>(text[pos]))) {
            int d = digit_value(text[pos]);
            if (d >= base) return fail("bad number");
            // Tested before multiplying, because v * base + d would wrap silently. At the last
            // digit of 18446744073709551616, v is 1844674407370955161 and the limit (2^64-1-6)/10
            // is 1844674407370955160, so the number is refused.
            if (v > (std::numeric_limits<uint64_t>::max() - d) / base) return fail("number too large");
            v = v * base + d;
            ++pos;
            ++count;
        }
        if (count == 0) return fail("bad number");
        // Values are 64-bit two's complement: 9223372036854775808 (negated for the
        // smallest long long) and the unsigned values above it are kept as their bit
        // pattern; the node remembers that the number is unsigned.
        value = static_cast<int64_t>(v);
        above_int64_max = v > static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
        return true;
    }

    bool char_constant(int64_t &value) {
        ++pos;  // opening quote
        char c = peek();
        if (c == '\0') return fail("bad character constant");
        ++pos;
        if (c == '\\') {
            char e = peek();
            ++pos;
            switch (e) {
            case 'n': c = '\n'; break;
            case 't': c = '\t'; break;
            case 'r': c = '\r'; break;
            case '0': c = '\0'; break;
            case '\\': case '\'': case '"': c = e; break;
            default: return fail("bad character constant");
            }
        }
        if (peek() != '\'') return fail("bad character constant");
        ++pos;
        // Going through unsigned char keeps the value in 0..255; byte 0xE9 gives 233 even where
        // char is signed.
        value = static_cast<unsigned char>(c);
        return true;
    }

    int number() {
        expr_node n;
        int count = 0;
        char c = peek();
        bool ok;
        if (c == '$') {
            ++pos;
            ok = digits(16, n.value, count);
            if (ok) out.literal_digits = count;
        } else if (c == '%') {
            ++pos;
            ok = digits(2, n.value, count);
        } else if (c == '\'') {
            ok = char_constant(n.value);
        } else if (c == '0' && pos + 1 < text.size() && (text[pos + 1] == 'x' || text[pos + 1] == 'X')) {
            pos += 2;
            ok = digits(16, n.value, count);
        } else if (c == '0' && pos + 2 < text.size() && (text[pos + 1] == 'b' || text[pos + 1] == 'B') &&
                   (text[pos + 2] == '0' || text[pos + 2] == '1')) {
            pos += 2;
            ok = digits(2, n.value, count);
        } else {
            ok = digits(10, n.value, count);
        }
        n.above_int64_max = above_int64_max;
        // Cleared for the next number, because char_constant does not touch the flag and would
        // otherwise inherit it.
        above_int64_max = false;
        return ok ? add(std::move(n)) : -1;
    }

    int symbol() {
        size_t start = pos;
        ++pos;
        while (pos < text.size() && is_symbol_char(text[pos])) ++pos;
        std::string name(text.substr(start, pos - start));
        if (name == "@") return fail("bad symbol"), -1;
        expr_node n;
        n.kind = expr_node::op::symbol;
        // With scope main, @loop becomes main@loop, so the same local label can be used under
        // different scopes.
        n.name = name[0] == '@' ? scope + name : name;
        return add(std::move(n));
    }

    int primary() {
        skip_blanks();
        char c = peek();
        if (c == '(') {
            ++pos;
            int inner = top();
            if (inner < 0) return -1;
            skip_blanks();
            if (peek() != ')') return fail("missing ')'"), -1;
            ++pos;
            return inner;
        }
        // In operand position `*` stands for the current address. There is no multiplication:
        // after an operand, sum() stops at a `*`.
        if (c == '*') {
            ++pos;
            expr_node n;
            n.kind = expr_node::op::here;
            return add(std::move(n));
        }
        if (std::isdigit(static_cast<unsigned char>(c)) || c == '$' || c == '%' || c == '\'') return number();
        if (is_symbol_start(c)) return symbol();
        fail(c == '\0' ? "missing operand" : std::string("unexpected '") + c + "'");
        return -1;
    }

    // Nested parentheses, signs and selectors all come back through here, so depth is counted in
    // this one place.
    int unary() {
        if (++depth > max_depth) return fail("expression too deeply nested"), -1;
        skip_blanks();
        char c = peek();
        int result;
        if (c == '<' || c == '^') {
            ++pos;
            // A selector takes the whole sum to its right: <a+1 selects from a+1, while (<a)+1
            // adds after selecting.
            int inner = sum();
            result = inner < 0 ? -1 : add_op(c == '<' ? expr_node::op::low16 : expr_node::op::high, inner);
        } else if (c == '-' || c == '+') {
            ++pos;
            int inner = unary();
            // A plus sign creates no node, so +$12 still counts as a lone literal for the size
            // hint.
            result = inner < 0 || c == '+' ? inner : add_op(expr_node::op::negate, inner);
        } else {
            result = primary();
        }
        --depth;
        return result;
    }

    int sum() {
        int left = unary();
        // Folding each result into left makes the operators left associative: 10-3-2 is (10-3)-2,
        // which gives 5. Any other character ends the loop unread and is left to the caller.
        while (left >= 0) {
            skip_blanks();
            char c = peek();
            if (c != '+' && c != '-') break;
            ++pos;
            int right = unary();
            if (right < 0) return -1;
            left = add_op(c == '+' ? expr_node::op::add : expr_node::op::sub, left, right);
        }
        return left;
    }

    int top() { return sum(); }
};

// Names come out from left to right with repeats kept; index -1 marks an absent child and ends the
// branch.
void collect(const expr &e, int index, std::vector<std::string> &out) {
    if (index < 0) return;
    const expr_node &n = e.nodes[index];
    if (n.kind == expr_node::op::symbol) out.push_back(n.name);
    collect(e, n.left, out);
    collect(e, n.right, out);
}

// A value while an expression is evaluated, exact over -2^63 .. 2^64-1. It is unsigned
// when a number written above 2^63-1 took part in it.
struct exact {
    bool negative = false;
    uint64_t magnitude = 0;
    bool is_unsigned = false;
};

constexpr uint64_t int64_max = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());

exact from_signed(int64_t v) {
    if (v >= 0) return {false, static_cast<uint64_t>(v)};
    // Unsigned subtraction also yields the magnitude of -2^63, where -v would overflow int64_t.
    return {true, 0 - static_cast<uint64_t>(v)};
}

// Values above 2^63-1 come back as their bit pattern, 2^64-1 as -1.
int64_t to_bits(exact v) {
    return static_cast<int64_t>(v.negative ? 0 - v.magnitude : v.magnitude);
}

// Zero never gets a minus sign, so it has a single representation.
exact negated(exact v) { return {v.magnitude != 0 && !v.negative, v.magnitude, v.is_unsigned}; }

// The sum, or nothing when it is outside -2^63 .. 2^64-1 (no uint64 carry can fit).
std::optional<exact> exact_sum(exact a, exact b) {
    if (a.negative == b.negative) {
        if (a.magnitude > UINT64_MAX - b.magnitude) return std::nullopt;
        return exact{a.negative, a.magnitude + b.magnitude, false};
    }
    // With opposite signs the smaller magnitude is taken from the larger, whose sign wins: 5 and
    // -8 give -3. Equal magnitudes give a non-negative 0.
    if (a.magnitude >= b.magnitude)
        return exact{a.negative && a.magnitude != b.magnitude, a.magnitude - b.magnitude, false};
    return exact{b.negative, b.magnitude - a.magnitude, false};
}

// Signed 64-bit arithmetic: a result below -2^63 or above 2^63-1 overflows; an unsigned
// one may reach 2^64-1. After an overflow the result wraps (two's complement).
struct evaluator {
    const expr &e;
    const symbol_lookup &lookup;
    int64_t here;
    std::string *missing;
    bool overflow = false;

    // Uses the exact result if it is in range and the wrapped bits otherwise; overflow stays set
    // for the rest of the evaluation. 9223372036854775807+1 overflows and wraps to -2^63, whereas
    // 9223372036854775808+1 fits because its left number is unsigned.
    exact checked(std::optional<exact> result, bool is_unsigned, int64_t wrapped) {
        // The + 1 admits -2^63 itself, so -9223372036854775808 can be written although its digits
        // alone exceed 2^63-1.
        bool fits = result && (result->negative ? result->magnitude <= int64_max + 1
                                                : result->magnitude <= int64_max || is_unsigned);
        exact v = fits ? *result : from_signed(wrapped);
        overflow = overflow || !fits;
        v.is_unsigned = is_unsigned;
        return v;
    }

    std::optional<exact> node(int index) {
        if (index < 0) return std::nullopt;
        const expr_node &n = e.nodes[index];
        using op = expr_node::op;
        switch (n.kind) {
        case op::number:
            return n.above_int64_max ? exact{false, static_cast<uint64_t>(n.value), true} : from_signed(n.value);
        case op::here: return from_signed(here);
        case op::symbol: {
            // lookup may be an empty function, as when encode_instruction passes nullptr; symbols
            // are then unknown.
            std::optional<int64_t> v = lookup ? lookup(n.name) : std::nullopt;
            if (!v && missing) *missing = n.name;
            if (!v) return std::nullopt;
            return from_signed(*v);
        }
        default: break;
        }
        // The left side goes first and a missing value ends the walk, so *missing names the
        // leftmost unknown symbol.
        auto left = node(n.left);
        if (!left) return std::nullopt;
        switch (n.kind) {
        case op::negate:
            return checked(negated(*left), left->is_unsigned,
                           static_cast<int64_t>(0ull - static_cast<uint64_t>(to_bits(*left))));
        // Both selectors work on the bit pattern and give 0..0xFFFF: for $123456, < gives $3456
        // and ^ gives $12. The result counts as signed again, even when the operand was unsigned.
        case op::low16: return from_signed(to_bits(*left) & 0xFFFF);
        case op::high: return from_signed((to_bits(*left) >> 16) & 0xFFFF);
        default: break;
        }
        auto right = node(n.right);
        if (!right) return std::nullopt;
        // The wrapped result is formed in uint64_t, where overflow is well defined; signed
        // addition would not be.
        uint64_t a = static_cast<uint64_t>(to_bits(*left)), b = static_cast<uint64_t>(to_bits(*right));
        bool add = n.kind == op::add;
        int64_t wrapped = static_cast<int64_t>(add ? a + b : a - b);
        return checked(exact_sum(*left, add ? *right : negated(*right)), left->is_unsigned || right->is_unsigned,
                       wrapped);
    }
};

}  // namespace

// Text after the expression is no error here: for "$12,x" the parse succeeds with end = 3, and the
// caller must deal with the rest.
expr_parse parse_expr(std::string_view text, const std::string &scope) {
    parser p(text, scope);
    expr_parse result;
    int root = p.top();
    if (root < 0) {
        result.error = p.error.empty() ? "bad expression" : p.error;
        return result;
    }
    p.out.root = root;
    // A size hint from the digit count only applies to a lone literal.
    if (p.out.nodes.size() != 1) p.out.literal_digits = 0;
    result.ok = true;
    result.value = std::move(p.out);
    result.end = p.pos;
    return result;
}

bool has_symbols(const expr &e) {
    // `*` counts too, since its value depends on where the instruction is placed.
    for (const expr_node &n : e.nodes)
        if (n.kind == expr_node::op::symbol || n.kind == expr_node::op::here) return true;
    return false;
}

void collect_symbols(const expr &e, std::vector<std::string> &out) { collect(e, e.root, out); }

// Looks at the root node alone: <a+1 qualifies, but (<a)+1 has an addition at its root and does
// not.
bool has_selector(const expr &e) {
    if (e.root < 0) return false;
    auto k = e.nodes[e.root].kind;
    return k == expr_node::op::low16 || k == expr_node::op::high;
}

// Nodes are changed in place, so child indices and root stay valid. Names not in the map remain
// symbols for a later lookup. A constant enters as a signed number, since above_int64_max is left
// as it was.
void substitute_constants(expr &e, const std::map<std::string, int64_t> &constants) {
    for (expr_node &n : e.nodes) {
        if (n.kind != expr_node::op::symbol) continue;
        auto it = constants.find(n.name);
        if (it == constants.end()) continue;
        n.kind = expr_node::op::number;
        n.value = it->second;
        n.name.clear();
    }
}

std::optional<int64_t> evaluate(const expr &e, const symbol_lookup &lookup, int64_t here,
                                std::string *missing, bool *overflow) {
    evaluator run{e, lookup, here, missing};
    std::optional<exact> v = run.node(e.root);
    // Written before the value is tested, so the caller's flag is set even when a symbol is
    // missing.
    if (overflow) *overflow = run.overflow;
    if (!v) return std::nullopt;
    return to_bits(*v);
}

}  // namespace kas
