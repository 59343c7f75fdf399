// Conversion of host doubles into the target's floating formats (rounded to
// nearest, ties to even).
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

// The value rounded into the type's format (NaN becomes 0 where the format has
// none), as a host double.
double target_float_rounded(double x, int typf);

}  // namespace m65816
