// Character maps for character and string constants: PETSCII (cbmascii)
// and the ATASCII control characters (atascii).
#include "machines/65816/machine.h"
#include "supp/types.h"

namespace m65816 {

namespace {

int char_map[256];
bool mapping;  // a conversion option is in force

struct char_pair { int from, to; };

// Single changes of the PETSCII table; the letter ranges are added by code.
constexpr char_pair petscii_changes[] = {
    {8, 20},    {20, 8},    {10, 13},   {13, 10},   {11, 17},   {17, 11},
    {12, 147},  {147, 12},  {92, 191},  {191, 92},  {95, 164},  {164, 95},
    {96, 173},  {173, 96},  {123, 179}, {179, 123}, {124, 221}, {221, 124},
    {125, 171}, {171, 125}, {126, 177}, {177, 126}, {127, 223}, {223, 127},
    {219, 123},
};

constexpr char_pair atascii_changes[] = {{7, 253}, {9, 127}, {10, 155}, {12, 125}};

void setup_petscii() {
  for (int c = 65; c <= 90; c++) char_map[c] = c + 128;
  for (int c = 97; c <= 122; c++) char_map[c] = c - 32;
  for (int c = 192; c <= 218; c++) char_map[c] = c - 96;
  for (const char_pair &p : petscii_changes) char_map[p.from] = p.to;
}

}  // namespace

void setup_char_map() {
  for (int c = 0; c < 256; c++) char_map[c] = c;
  mapping = tgt.cbmascii || tgt.atascii;
  if (tgt.cbmascii) {
    setup_petscii();
  } else if (tgt.atascii) {
    for (const char_pair &p : atascii_changes) char_map[p.from] = p.to;
  }
  reset_inverse_char_map();  // string texts mapped back to host text use the new map
}

}  // namespace m65816

int target_char(int c) {
  if (!m65816::mapping) return c;
  int mapped = m65816::char_map[c & 0xff];
  return mapped == (c & 0xff) ? c : mapped;
}
