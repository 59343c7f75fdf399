// Single-instruction test vectors ({name, initial, final, cycles}): load the state, execute one
// instruction, compare every register, the listed RAM bytes and the cycle count.
#pragma once

#include <string>
#include <vector>

#include "cpu.h"
#include "json.h"

namespace ksim {

struct cpu_test_summary {
    int passed = 0;
    int failed = 0;
    std::vector<std::string> mismatches;  // the first few, "name: what differs"
};

constexpr size_t shown_mismatches = 10;

// Runs one case on m (whose memory must be zero where the case does not set it; the bytes the
// case touches are zeroed again afterwards). Returns "" when it passes, else the differences.
std::string run_cpu_case(machine &m, const json &test);

// Runs every case of a file into summary; false with "file: message" when it cannot be read.
bool run_cpu_test_file(const std::string &path, cpu_test_summary &summary, std::string &error);

}  // namespace ksim
