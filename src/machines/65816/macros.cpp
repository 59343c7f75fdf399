// The predefined macros of the 65816 target, chosen by memory model,
// pointer width and floating format.
#include "machines/65816/machine.h"

namespace m65816 {

namespace {

// Must equal the number of entries setup_macros stores: five single ones, the eight attribute
// macros and the floating-format macro. Nothing checks the index there, so adding a macro means
// raising this count.
constexpr int MACRO_COUNT = 14;
const char *macros[MACRO_COUNT];

constexpr const char *attribute_macros[] = {
    "__far=__attr(\"fard\")",     "__near=__attr(\"near\")",   "__huge=__attr(\"huged\")",
    "__far3=__attr(\"far3\")",    "__huge3=__attr(\"huge3\")", "__far4=__attr(\"far4\")",
    "__huge4=__attr(\"huge4\")",  "__pascal=__attr(\"__pascal__\")",
};

const char *model_macro() {
  switch (tgt.model) {
    case MODEL_HUGE: return "__MHUGE=1";
    case MODEL_TINY: return "__MNEAR=1";
    default: return "__MLARGE=1";
  }
}

}  // namespace

// Needs the model and format settings in tgt, so read_target_options has to run first.
void setup_macros() {
  int n = 0;
  // The adjacent strings join, so __section(foo) yields the attribute text section(foo), the form
  // chosen_section in data_sections.cpp searches for.
  macros[n++] = "__section(x)=__vattr(\"section(\"#x\")\")";
  macros[n++] = "__65816__=1";
  macros[n++] = tgt.model == MODEL_HUGE ? "__SIZE_T_LONG=1" : "__SIZE_T_INT=1";
  macros[n++] = model_macro();
  macros[n++] = tgt.ptr24 ? "__PTR24=1" : "__PTR32=1";
  for (const char *m : attribute_macros) macros[n++] = m;
  macros[n++] = tgt.msfp4 ? "__MSFP4__" : "__KAPFP__";  // ieee keeps __KAPFP__
}

}  // namespace m65816

int target_macro_count() { return m65816::MACRO_COUNT; }

const char *target_macro(int i) {
  if (i < 0 || i >= m65816::MACRO_COUNT) return nullptr;
  return m65816::macros[i];
}
