// Shared by the assignment of temporaries to registers (regs_temps.cpp) and
// its handling of temporaries that carry call arguments (regs_arguments.cpp).
#pragma once
#include <vector>

struct IC;
struct var_desc;

namespace regs_temps_detail {

// One live range of a block temporary: from a definition to the last read
// before the next definition.
struct live_range {
  var_desc *v;
  int start = -1, last = -1;  // the defining IC and the last reader (indices in the block)
  int reads = 0;              // ICs of the range that read the variable
  bool update = false;        // an IC of the range reads and writes it
  std::vector<int> readers;   // the ICs after the definition that name the variable
  int r = 0;
  int call = -1;              // for a range that loads an argument register: its call
};

// Whether the IC may overwrite scratch registers: a call, or an operation
// that may be carried out by a runtime routine.
bool clobbers_scratch(const IC *p);

// The register units (a pair counts in its halves) of r; returns their count.
int units_of(int r, int u[2]);

// The argument register the range may live in (0: none); sets g.call to the
// index of the call that consumes the argument.
int argument_register(const std::vector<IC *> &ics, live_range &g);

}  // namespace regs_temps_detail
