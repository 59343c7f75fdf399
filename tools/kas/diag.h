// Error reporting of the assembler and linker: "file:line: message" lines on standard error.
#pragma once

#include <string>
#include <vector>

namespace kas {

struct diagnostics {
    std::vector<std::string> messages;
    void error(const std::string &file, int line, const std::string &message) {
        messages.push_back(file + ":" + std::to_string(line) + ": " + message);
    }
    void error(const std::string &message) { messages.push_back("kas: " + message); }
    bool failed() const { return !messages.empty(); }
};

}  // namespace kas
