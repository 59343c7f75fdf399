// Start-up of the code generator: sizes, alignments, limits, the settings
// handed to the generic compiler and the predefined macros.
#include "machines/65816/machine.h"
#include "main/settings.h"

int64_t sizetab[MAX_TYPE + 1];
int64_t align[MAX_TYPE + 1];
int64_t maxalign;
int64_t align_arguments;
int64_t char_bit;
int64_t target_min[6];
int64_t target_max[6];
uint64_t target_umax[6];
int target_size_type;
int64_t target_max_object_size;
int64_t target_max_bank_object_size;

namespace m65816 {

namespace {

// Sizes per type code; double and long double grow to 8 with ieee.
constexpr int64_t base_sizes[MAX_TYPE + 1] = {
    0,              // strange
    1, 2, 2, 4, 8,  // char, short, int, long, long long
    4, 4, 4,        // float, double, long double
    0,              // void
    2, 3, 3, 4, 4,  // near, far3, huge3, far4, huge4 pointers
    0, 0, 0,        // array, struct, union (computed from their parts)
    2,              // enum
    0,              // function
    1,              // boolean vector element
    8,              // widest integer
};

void setup_sizes() {
  for (int t = 0; t <= MAX_TYPE; t++) {
    sizetab[t] = base_sizes[t];
    align[t] = 1;
  }
  if (tgt.ieee) sizetab[T_DOUBLE] = sizetab[T_LDOUBLE] = 8;
}

void set_limits(int code, int64_t min, int64_t max, uint64_t umax) {
  target_min[code] = min;
  target_max[code] = max;
  target_umax[code] = umax;
}

void setup_limits() {
  set_limits(T_CHAR, -128, 127, 255);
  set_limits(T_SHORT, -32768, 32767, 65535);
  set_limits(T_INT, -32768, 32767, 65535);
  set_limits(T_LONG, -2147483647 - 1, 2147483647, 4294967295u);
  set_limits(T_LLONG, INT64_MIN, INT64_MAX, UINT64_MAX);
}

void setup_generic_settings() {
  int64_t copy_limit = opt_size ? 2 : opt_speed ? 64 : 8;
  clist_copy_stack = clist_copy_static = clist_copy_pointer = copy_limit;
  multiple_ccs = false;
  short_push = false;
  dref_cse = true;
  static_cse = false;
  target_size_type = int{Q_UNSIGNED} | (tgt.model == MODEL_HUGE ? T_LONG : T_INT);
  // A bank holds 64 KiB and a 16-bit size_t counts below that; huge objects
  // span the 16 MiB address space.
  target_max_bank_object_size = 0xffff;
  target_max_object_size = tgt.model == MODEL_HUGE ? 0xffffff : 0xffff;
}

}  // namespace

}  // namespace m65816

using namespace m65816;

const char *target_banner() {
  return "kelp code generator for the WDC 65816 (native mode) V0.2";
}

int target_init() {
  char_bit = 8;
  maxalign = 1;
  align_arguments = 2;
  read_target_options();
  setup_sizes();  // the float size is needed for the btmp registers
  setup_registers();
  setup_limits();
  setup_generic_settings();
  setup_macros();
  declare_runtime_routines();
  setup_char_map();
  return 1;
}

// No debug information is written for this target.
void debug_info_begin(FILE *) {}
void debug_info_end(FILE *) {}
