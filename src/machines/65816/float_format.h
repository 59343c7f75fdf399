// Conversion of host doubles into the target's floating formats.
#pragma once
#include <cstdint>

namespace m65816 {

// Writes the value as the target stores a floating object of the type word
// (bytes in address order) and returns its size: 4 bytes in the default and
// msfp4 formats, 4 or 8 bytes with ieee.
int encode_target_float(double x, int typf, unsigned char bytes[8]);

// The same bytes read as one little-endian number (b0 least significant),
// sign-extended from the object's size.
int64_t target_float_value(double x, int typf);

}  // namespace m65816
