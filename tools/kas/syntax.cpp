// Splitting lines into labels, mnemonic and operand, and parsing operands.
#include "syntax.h"

#include <cctype>

namespace kas {

// Breaks source text into parts in two stages. `split_line` drops the comment, gathers leading
// labels and decides whether the rest is a constant definition or an operation, leaving the
// operand as text. `parse_operand` later turns such text into a form and its expressions, trying
// the bracketed shapes before the direct ones. Expressions go through `parse_expr`, which also
// reports where it stopped, and the leftover text decides on index registers and second operands.
// Errors come back as text in the results.
std::string_view trim(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

std::string lower(std::string_view s) {
    std::string out(s);
    for (char &c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// The line without its comment: a `;` outside string and character constants.
std::string_view strip_comment(std::string_view text) {
    char quote = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (quote) {
            // Skips the escaped character, so \" inside a string does not end it.
            if (c == '\\') ++i;
            else if (c == quote) quote = 0;
        } else if (c == '"') {
            quote = c;
        } else if (c == '\'') {
            // A character constant: 'c' or '\c'; anything else is left to the parsers.
            if (i + 2 < text.size() && text[i + 1] != '\\' && text[i + 2] == '\'') i += 2;
            else if (i + 3 < text.size() && text[i + 1] == '\\' && text[i + 3] == '\'') i += 3;
        } else if (c == ';') {
            return text.substr(0, i);
        }
    }
    return text;
}

// Returns pos itself when no symbol starts there, which `split_line` takes as the sign that there
// is no name to read.
size_t symbol_end(std::string_view s, size_t pos) {
    if (pos >= s.size() || !is_symbol_start(s[pos])) return pos;
    size_t end = pos + 1;
    while (end < s.size() && is_symbol_char(s[end])) ++end;
    return end;
}

}  // namespace

// Each round reads one name and decides its role from what follows: a colon makes it a label and
// the loop goes on, while a constant or an operation ends the line. So "a: b: lda #1" gives two
// labels, op "lda" and operand "#1". A blank line gives an empty result without an error.
source_line split_line(std::string_view text) {
    source_line line;
    std::string_view rest = strip_comment(text);
    size_t pos = 0;
    for (;;) {
        while (pos < rest.size() && is_blank(rest[pos])) ++pos;
        size_t end = symbol_end(rest, pos);
        if (end == pos) break;
        size_t after = end;
        while (after < rest.size() && is_blank(rest[after])) ++after;
        std::string name(rest.substr(pos, end - pos));
        if (after < rest.size() && rest[after] == ':') {
            line.labels.push_back(name);
            pos = after + 1;
            continue;
        }
        // The word must end after "equ", so "db equ1" remains an operation with an operand. In
        // "size equ 4" the constant is "size" and the operand "4".
        bool is_equ = lower(rest.substr(after, 3)) == "equ" &&
                      (after + 3 == rest.size() || is_blank(rest[after + 3]));
        if (after < rest.size() && rest[after] == '=') {
            line.constant = name;
            line.operand = std::string(trim(rest.substr(after + 1)));
            return line;
        }
        if (is_equ && line.labels.empty()) {
            line.constant = name;
            line.operand = std::string(trim(rest.substr(after + 3)));
            return line;
        }
        // Operations are matched in lower case; labels and constants keep their spelling.
        line.op = lower(name);
        // A blank must separate the operation from its operand, so "lda#1" is an error.
        if (end < rest.size() && !is_blank(rest[end])) {
            line.error = "unexpected '" + std::string(1, rest[end]) + "' after '" + name + "'";
            return line;
        }
        line.operand = std::string(trim(rest.substr(end)));
        return line;
    }
    if (pos < rest.size()) line.error = "unexpected '" + std::string(1, rest[pos]) + "'";
    return line;
}

namespace {

// Position of the bracket closing the one at `open`, or npos.
size_t matching(std::string_view s, size_t open, char close) {
    int depth = 0;
    char opening = s[open];
    for (size_t i = open; i < s.size(); ++i) {
        // Only brackets of the same type are counted. In "((a)+1),y" the depth returns to zero at
        // index 6, the outer parenthesis, not at index 3.
        if (s[i] == opening) ++depth;
        else if (s[i] == close && --depth == 0) return i;
    }
    return std::string_view::npos;
}

// "x", "y" or "s" as a whole word after a comma, lower case; else 0.
char index_letter(std::string_view s) {
    // Only a single letter counts, so a symbol such as "x1" after a comma is parsed as an
    // expression.
    s = trim(s);
    if (s.size() != 1) return 0;
    char c = static_cast<char>(std::tolower(static_cast<unsigned char>(s[0])));
    return c == 'x' || c == 'y' || c == 's' ? c : 0;
}

// One parsed expression and the trimmed text after it. `rest` points into the text given to
// `parse_item`, so that text must stay alive while it is used.
struct item {
    bool ok = false;
    expr value;
    std::string_view rest;
    std::string error;
};

item parse_item(std::string_view text, const std::string &scope) {
    item out;
    expr_parse p = parse_expr(text, scope);
    if (!p.ok) {
        out.error = p.error;
        return out;
    }
    out.ok = true;
    out.value = std::move(p.value);
    out.rest = trim(text.substr(p.end));
    return out;
}

operand_parse failure(std::string message) {
    operand_parse r;
    r.error = std::move(message);
    return r;
}

// What follows the first expression: nothing, an index register or a second block-move operand.
operand_parse finish_direct(operand op, std::string_view rest, const std::string &scope) {
    operand_parse r;
    if (rest.empty()) {
        r.ok = true;
        r.op = std::move(op);
        return r;
    }
    if (rest[0] != ',') return failure("unexpected '" + std::string(rest) + "'");
    std::string_view after = trim(rest.substr(1));
    // Register letters win over symbols, so a label named x, y or s alone after the comma is not
    // taken as a second operand.
    if (char idx = index_letter(after)) {
        if (op.f == form::immediate) return failure("index register after an immediate operand");
        op.f = idx == 'x' ? form::direct_x : idx == 'y' ? form::direct_y : form::stack;
        r.ok = true;
        r.op = std::move(op);
        return r;
    }
    if (op.force) return failure("bad operand");
    // The marker has to come off first because the expression starts after it; the flag records
    // that it was there.
    if (!after.empty() && after[0] == '#') {
        op.second_immediate = true;
        after = trim(after.substr(1));
    }
    item second = parse_item(after, scope);
    if (!second.ok) return failure(second.error);
    if (!second.rest.empty()) return failure("unexpected '" + std::string(second.rest) + "'");
    // Replaces the form set from the first operand, so "1,2" and "#1,#2" both become a pair.
    op.f = form::pair;
    op.second = std::move(second.value);
    r.ok = true;
    r.op = std::move(op);
    return r;
}

// "(e)", "(e),y", "(e,x)", "(e,s),y"; nothing when the text is a parenthesized expression.
bool parse_parenthesized(std::string_view t, const std::string &scope, operand_parse &r) {
    size_t close = matching(t, 0, ')');
    if (close == std::string_view::npos) {
        r = failure("missing ')'");
        return true;
    }
    std::string_view after = trim(t.substr(close + 1));
    bool y_after = !after.empty() && after[0] == ',' && index_letter(after.substr(1)) == 'y';
    // Other text after the parenthesis means it only groups part of an expression, as in "(a+1)*2"
    // or "(a),x". Returning false leaves r untouched, and `parse_operand` reads the whole text as
    // a direct operand. True means r holds the final answer, which may be an error.
    if (!after.empty() && !y_after) return false;
    item inner = parse_item(t.substr(1, close - 1), scope);
    if (!inner.ok) {
        r = failure(inner.error);
        return true;
    }
    char idx = 0;
    if (!inner.rest.empty()) {
        if (inner.rest[0] == ',') idx = index_letter(inner.rest.substr(1));
        if (!idx || idx == 'y') {
            r = failure("bad operand");
            return true;
        }
    }
    operand op;
    op.value = std::move(inner.value);
    // x is valid only inside without a y after it, and s only inside with one. "(e,x),y" and
    // "(e,s)" end up as `form::none` and are rejected below.
    if (idx == 'x') op.f = y_after ? form::none : form::ind_x;
    else if (idx == 's') op.f = y_after ? form::ind_s_y : form::none;
    else op.f = y_after ? form::ind_y : form::ind;
    if (op.f == form::none) {
        r = failure("bad operand");
        return true;
    }
    r.ok = true;
    r.op = std::move(op);
    return true;
}

// Square brackets do not group expressions here, so there is no fallback as with parentheses:
// anything other than "[e]" or "[e],y" is an error.
operand_parse parse_bracketed(std::string_view t, const std::string &scope) {
    size_t close = matching(t, 0, ']');
    if (close == std::string_view::npos) return failure("missing ']'");
    std::string_view after = trim(t.substr(close + 1));
    bool y_after = !after.empty() && after[0] == ',' && index_letter(after.substr(1)) == 'y';
    if (!after.empty() && !y_after) return failure("bad operand");
    item inner = parse_item(t.substr(1, close - 1), scope);
    if (!inner.ok) return failure(inner.error);
    if (!inner.rest.empty()) return failure("bad operand");
    operand_parse r;
    r.ok = true;
    r.op.f = y_after ? form::indl_y : form::indl;
    r.op.value = std::move(inner.value);
    return r;
}

}  // namespace

// Picks the form from the first characters and leaves the text after the first expression to
// `finish_direct`. Empty text is accepted and returns the default operand.
operand_parse parse_operand(std::string_view text, const std::string &scope) {
    std::string_view t = trim(text);
    operand_parse r;
    if (t.empty()) {
        r.ok = true;
        return r;
    }
    // A lone "a" is the accumulator even if a label has that name. Inside a longer operand such as
    // "(a)" or "a,x" it is read as a symbol.
    if (t.size() == 1 && (t[0] == 'a' || t[0] == 'A')) {
        r.ok = true;
        r.op.f = form::accumulator;
        return r;
    }
    if (t[0] == '(' && parse_parenthesized(t, scope, r)) return r;
    if (t[0] == '[') return parse_bracketed(t, scope);
    operand op;
    op.f = form::direct;
    if (t[0] == '#') {
        op.f = form::immediate;
        t = trim(t.substr(1));
    } else if (t[0] == '!' || t[0] == '>') {
        op.force = t[0];
        t = trim(t.substr(1));
    }
    // Checked after the prefix is removed, so "#-1" counts as starting with a sign.
    op.signed_start = !t.empty() && (t[0] == '+' || t[0] == '-');
    item first = parse_item(t, scope);
    if (!first.ok) return failure(first.error);
    op.value = std::move(first.value);
    return finish_direct(std::move(op), first.rest, scope);
}

}  // namespace kas
