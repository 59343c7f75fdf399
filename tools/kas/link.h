// The linker: dead-section removal, placement, symbol resolution and the output files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "diag.h"
#include "object.h"

namespace kas {

struct segment {
    uint32_t address = 0;
    std::vector<uint8_t> bytes;
};

struct map_entry {
    uint32_t address = 0;
    std::string name;
    std::string section;
};

struct linked_image {
    uint32_t entry = 0;
    std::vector<segment> segments;
    std::vector<map_entry> symbols;  // sorted by address
};

// Links the objects; on errors diag is filled and the image is meaningless.
linked_image link(std::vector<object> &objects, const std::string &entry, diagnostics &diag);

// The image file ("KIMG", version 1) and the symbol map text.
std::vector<uint8_t> image_file(const linked_image &image);
std::string map_file(const linked_image &image);

}  // namespace kas
