// A small JSON reader for the CPU test vector files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ksim {

struct json_member;  // a member of an object: its name and value

struct json {
    enum class kind { null, boolean, number, string, array, object } type = kind::null;
    bool flag = false;
    double number = 0;
    std::string text;
    std::vector<json> items;                            // array elements
    std::vector<json_member> members;                   // object members in file order

    const json *find(const std::string &key) const;     // object member or nullptr
    bool is_int() const;                                // a number without fraction
    int64_t as_int() const { return static_cast<int64_t>(number); }
};

struct json_member {
    std::string name;
    json value;
};

// Parses one JSON document. Errors give "line N: message".
bool parse_json(const std::string &text, json &out, std::string &error);

// Parses a list of values: either one array, or values one after another separated by
// optional commas (one object per line, a trailing comma allowed). Returns the elements.
bool parse_json_list(const std::string &text, std::vector<json> &out, std::string &error);

}  // namespace ksim
