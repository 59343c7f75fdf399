/*
 * Turns JSON text into a tree of json nodes by recursive descent. Both entry points set up a
 * parser over the caller's text, whose methods share one read position and one error string.
 * value() looks at the next character and hands over to the method for that kind, while array()
 * and object() call value() again for their contents. A false return travels straight up, and the
 * entry point passes on the error recorded where parsing stopped.
 */
#include "json.h"

#include <cmath>
#include <cstdlib>
#include <utility>

namespace ksim {

namespace {

// Bounds the recursion of value() through array() and object(). The outermost value has depth 0,
// so 65 nested brackets parse, but a value inside the 65th has depth 65 and fails.
constexpr int max_depth = 64;

struct parser {
    const std::string &s;
    size_t pos = 0;
    std::string error;

    int line() const {
        int n = 1;
        for (size_t i = 0; i < pos && i < s.size(); ++i) n += s[i] == '\n';
        return n;
    }
    // Keeps the first message and returns false in every case, so a caller can record an error and
    // leave in one statement.
    bool fail(const std::string &message) {
        if (error.empty()) error = "line " + std::to_string(line()) + ": " + message;
        return false;
    }
    void skip_space() {
        while (pos < s.size() && (s[pos] == ' ' || s[pos] == '\t' || s[pos] == '\n' || s[pos] == '\r')) ++pos;
    }
    bool at_end() {
        skip_space();
        return pos >= s.size();
    }
    // compare() clips at the end of the text, so a cut-off "tru" is a mismatch and not a read past
    // the end.
    bool literal(const char *word) {
        size_t n = std::char_traits<char>::length(word);
        if (s.compare(pos, n, word) != 0) return fail("unexpected character");
        pos += n;
        return true;
    }
    // Expects pos on the opening quote and, on success, leaves it just after the closing one. The
    // text is appended to out.
    bool string_value(std::string &out) {
        ++pos;  // opening quote
        while (pos < s.size() && s[pos] != '"') {
            char c = s[pos++];
            if (c != '\\') {
                out += c;
                continue;
            }
            // A backslash as the last character leaves the loop and is reported as an unterminated
            // string.
            if (pos >= s.size()) break;
            char esc = s[pos++];
            switch (esc) {
            case 'n': out += '\n'; break;
            case 't': out += '\t'; break;
            case 'r': out += '\r'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'u':
                if (s.size() - pos < 4) return fail("bad \\u escape");
                out += '?';  // the vector files never need non-ASCII text
                pos += 4;
                break;
            default: out += esc; break;
            }
        }
        if (pos >= s.size()) return fail("unterminated string");
        ++pos;
        return true;
    }
    bool number_value(json &out) {
        const char *start = s.c_str() + pos;
        char *end = nullptr;
        out.number = std::strtod(start, &end);
        if (end == start) return fail("bad number");
        pos += static_cast<size_t>(end - start);
        out.type = json::kind::number;
        return true;
    }
    bool value(json &out, int depth) {
        if (depth > max_depth) return fail("nesting too deep");
        skip_space();
        if (pos >= s.size()) return fail("unexpected end of input");
        char c = s[pos];
        if (c == '{') return object(out, depth);
        if (c == '[') return array(out, depth);
        if (c == '"') {
            out.type = json::kind::string;
            return string_value(out.text);
        }
        if (c == 't' || c == 'f') {
            out.type = json::kind::boolean;
            out.flag = c == 't';
            return literal(c == 't' ? "true" : "false");
        }
        // The type is not set here, since null is the default kind of a new node.
        if (c == 'n') return literal("null");
        if (c == '-' || (c >= '0' && c <= '9')) return number_value(out);
        return fail("unexpected character");
    }
    bool array(json &out, int depth) {
        out.type = json::kind::array;
        ++pos;
        skip_space();
        if (pos < s.size() && s[pos] == ']') return ++pos, true;
        for (;;) {
            // The element is added first and filled in place. The reference stays valid because
            // nested calls grow only the vectors inside that element.
            out.items.emplace_back();
            if (!value(out.items.back(), depth + 1)) return false;
            skip_space();
            if (pos < s.size() && s[pos] == ',') {
                ++pos;
                continue;
            }
            if (pos < s.size() && s[pos] == ']') return ++pos, true;
            return fail("expected ',' or ']'");
        }
    }
    bool object(json &out, int depth) {
        out.type = json::kind::object;
        ++pos;
        skip_space();
        if (pos < s.size() && s[pos] == '}') return ++pos, true;
        for (;;) {
            skip_space();
            if (pos >= s.size() || s[pos] != '"') return fail("expected a member name");
            std::string key;
            if (!string_value(key)) return false;
            skip_space();
            if (pos >= s.size() || s[pos] != ':') return fail("expected ':'");
            ++pos;
            // Duplicate names are all kept; find() returns the first.
            out.members.push_back(json_member{std::move(key), json{}});
            if (!value(out.members.back().value, depth + 1)) return false;
            skip_space();
            if (pos < s.size() && s[pos] == ',') {
                ++pos;
                continue;
            }
            if (pos < s.size() && s[pos] == '}') return ++pos, true;
            return fail("expected ',' or '}'");
        }
    }
};

}  // namespace

const json *json::find(const std::string &key) const {
    for (const auto &m : members)
        if (m.name == key) return &m.value;
    return nullptr;
}

// The isfinite test is needed because floor of infinity equals infinity. Both 3.0 and 1e3 count as
// integers.
bool json::is_int() const {
    return type == kind::number && std::isfinite(number) && std::floor(number) == number;
}

bool parse_json(const std::string &text, json &out, std::string &error) {
    parser p{text, 0, {}};
    // fail() is called for its message when text is left over; its false result, negated, makes
    // the whole condition true.
    if (!p.value(out, 0) || (!p.at_end() && !p.fail("text after the value"))) {
        error = p.error;
        return false;
    }
    return true;
}

bool parse_json_list(const std::string &text, std::vector<json> &out, std::string &error) {
    parser p{text, 0, {}};
    out.clear();
    // Values gather here first, so out stays empty when a later one fails.
    std::vector<json> values;
    while (!p.at_end()) {
        values.emplace_back();
        if (!p.value(values.back(), 0)) {
            error = p.error;
            return false;
        }
        p.skip_space();
        if (p.pos < text.size() && text[p.pos] == ',') ++p.pos;
    }
    // A sole array is unwrapped: "[1,2]" gives two numbers, whereas "[1] [2]" gives two arrays.
    if (values.size() == 1 && values[0].type == json::kind::array) out = std::move(values[0].items);
    else out = std::move(values);
    return true;
}

}  // namespace ksim
