// "#pragma section": the section chosen for the objects declared after it.
#include <cstdio>
#include <cstring>
#include "machines/65816/machine.h"

namespace m65816 {
namespace {
constexpr int SECTION_NAME_MAX = 127;
char section_name[SECTION_NAME_MAX + 1];  // empty: no section chosen
}  // namespace

const char *current_pragma_section() { return section_name[0] ? section_name : nullptr; }

}  // namespace m65816

int target_pragma(const char *text) {
  char name[m65816::SECTION_NAME_MAX + 1];
  if (!text || std::sscanf(text, "section %127s", name) != 1) return 0;
  if (std::strcmp(name, "default") == 0)
    m65816::section_name[0] = 0;
  else
    std::strcpy(m65816::section_name, name);
  return 1;
}
