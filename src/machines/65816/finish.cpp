// End of the translation unit: constant pool and zero-page declarations.
#include <cstdio>
#include "machines/65816/data.h"
#include "machines/65816/machine.h"
#include "supp/output.h"

using namespace m65816;

namespace {

// The zero-page registers are declared to the assembler once per unit.
// Everything goes through the output ring, so the peephole pass sees it.
void declare_zero_page(FILE *f) {
  for (int k = 0; k < ZP_REGS; k++) emit(f, "\tzpage\t%s\n", regnames[zp_reg(k)]);
  for (int k = 0; k < BTMP_REGS; k++) emit(f, "\tzpage\t%s\n", regnames[R_BTMP0 + k]);
}

}  // namespace

// The floating-point constant pool, then the zero-page declarations.  A dry
// run (no output) only forgets the pool.
void target_finish(FILE *f) {
  write_constant_pool(f);
  if (!f) return;
  declare_zero_page(f);
}
