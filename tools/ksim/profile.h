// Cycles per function from the linker's symbol map ("AAAAAA name section" lines).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace ksim {

struct symbol {
    uint32_t address;
    std::string name;
};

struct profile {
    std::vector<symbol> functions;   // text-section symbols, sorted by address
    std::vector<uint64_t> cycles;    // per function; the last slot is "outside any function"
    size_t last = 0;                 // cache: function of the previous instruction
};

// Reads a map file; errors are "file:line: message".
bool read_symbol_map(const std::string &path, profile &out, std::string &error);
// Charges cycles to the function containing the 24-bit address.
void charge(profile &p, uint32_t address, uint64_t cycles);
// Writes the table, most expensive function first.
void print_profile(const profile &p, std::FILE *to);

}  // namespace ksim
