// Test helpers: small programs written as assembly lines (encoded by the assembler's encoder),
// image files, and a machine that runs code from a given address.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cpu.h"

namespace ksim_test {

// Encodes the lines one after another from origin. The widths of immediates follow the
// rep/sep lines (and clc/sec + xce for the mode), starting in emulation mode.
std::vector<uint8_t> assemble_lines(const std::vector<std::string> &lines, uint32_t origin);

struct segment_bytes {
    uint32_t address;
    std::vector<uint8_t> bytes;
};
// The bytes of an image file with the given entry and segments.
std::vector<uint8_t> image_file(uint32_t entry, const std::vector<segment_bytes> &segments);

void write_file(const std::string &path, const std::vector<uint8_t> &bytes);
void write_text(const std::string &path, const std::string &text);
std::string read_text(const std::string &path);

// A fresh directory for one test's files.
std::string temp_dir();

}  // namespace ksim_test
