// A small JSON reader for the CPU test vectors (objects, arrays, strings, numbers, literals).
#pragma once

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace json_lite {

// Holds one JSON value of whatever kind. The tag t tells which member counts, and the others keep
// their defaults. The reader fills a tree of these in place by recursive descent, and callers then
// walk it through items, fields and get().
struct value {
    enum class type { null, boolean, number, string, array, object } t = type::null;
    bool b = false;
    double n = 0;
    std::string s;
    std::vector<value> items;
    std::map<std::string, value> fields;

    // A missing key gives nullptr, so a caller that dereferences the result at once relies on the
    // key being present. The pointer refers into this object and lasts no longer than the entry.
    const value *get(const std::string &key) const {
        auto it = fields.find(key);
        return it == fields.end() ? nullptr : &it->second;
    }
};

class reader {
public:
    // Only a reference is kept, so the string must outlive the reader; a temporary would be gone
    // before parse() runs.
    explicit reader(const std::string &text) : text_(text) {}

    // Blanks may follow the value, but other text after it makes the parse fail.
    bool parse(value &out) {
        bool ok = parse_value(out);
        skip();
        return ok && pos_ == text_.size();
    }

private:
    const std::string &text_;
    size_t pos_ = 0;

    void skip() {
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\n' || text_[pos_] == '\r' ||
                                       text_[pos_] == '\t'))
            ++pos_;
    }
    // The position moves only on a match, so several words can be tried in turn at the same place.
    bool literal(const char *word) {
        std::string w(word);
        if (text_.compare(pos_, w.size(), w) != 0) return false;
        pos_ += w.size();
        return true;
    }
    bool parse_string(std::string &out) {
        // At the end of the text this reads the terminating zero of the string, which matches no
        // expected character. The bracket and comma checks below end the same way on input that is
        // cut short.
        if (text_[pos_] != '"') return false;
        ++pos_;
        while (pos_ < text_.size() && text_[pos_] != '"') {
            char c = text_[pos_++];
            if (c == '\\' && pos_ < text_.size()) {
                char e = text_[pos_++];
                if (e == 'n') c = '\n';
                else if (e == 't') c = '\t';
                else if (e == 'u') { pos_ += 4; c = '?'; }
                else c = e;
            }
            out += c;
        }
        if (pos_ >= text_.size()) return false;
        ++pos_;
        return true;
    }
    bool parse_value(value &out) {
        skip();
        if (pos_ >= text_.size()) return false;
        char c = text_[pos_];
        if (c == '{') {
            out.t = value::type::object;
            ++pos_;
            skip();
            if (text_[pos_] == '}') return ++pos_, true;
            for (;;) {
                skip();
                std::string key;
                if (!parse_string(key)) return false;
                skip();
                if (text_[pos_++] != ':') return false;
                if (!parse_value(out.fields[key])) return false;
                skip();
                // Another key must follow the comma, so {"a":1,} is refused.
                if (text_[pos_] == ',') { ++pos_; continue; }
                if (text_[pos_] == '}') return ++pos_, true;
                return false;
            }
        }
        if (c == '[') {
            out.t = value::type::array;
            ++pos_;
            skip();
            if (text_[pos_] == ']') return ++pos_, true;
            for (;;) {
                // The element is added first and parsed in place, which avoids copying whole
                // subtrees.
                out.items.emplace_back();
                if (!parse_value(out.items.back())) return false;
                skip();
                if (text_[pos_] == ',') { ++pos_; continue; }
                if (text_[pos_] == ']') return ++pos_, true;
                return false;
            }
        }
        if (c == '"') {
            out.t = value::type::string;
            return parse_string(out.s);
        }
        if (literal("true")) { out.t = value::type::boolean; out.b = true; return true; }
        if (literal("false")) { out.t = value::type::boolean; return true; }
        if (literal("null")) return true;
        char *end = nullptr;
        out.n = std::strtod(text_.c_str() + pos_, &end);
        // No progress by strtod means that the text is neither a number nor one of the forms tried
        // above.
        if (end == text_.c_str() + pos_) return false;
        out.t = value::type::number;
        pos_ = static_cast<size_t>(end - text_.c_str());
        return true;
    }
};

}  // namespace json_lite
