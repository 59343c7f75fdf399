// Image files as the linker writes them: "KIMG", version 1, entry, then the segments.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cpu.h"

namespace ksim {

struct segment {
    uint32_t address;
    std::vector<uint8_t> bytes;
};

struct image {
    uint32_t entry = 0;
    std::vector<segment> segments;
};

// Parses image bytes; on failure returns false with a message (without the file name).
bool parse_image(const std::vector<uint8_t> &bytes, image &out, std::string &error);
// Reads and parses a file; errors are "file: message".
bool read_image(const std::string &path, image &out, std::string &error);
// Copies the segments into memory (the rest of memory is left as it is).
void load_image(machine &m, const image &img);

}  // namespace ksim
