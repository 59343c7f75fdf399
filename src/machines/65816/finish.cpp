// End of the translation unit, and the hook of the assembly peephole pass.
#include <cstdio>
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

// The floating-point constant pool is written here by the code generator,
// before the zero-page declarations, once code generation creates pool entries.
void target_finish(FILE *f) {
  if (!f) return;
  declare_zero_page(f);
}

// The assembly peephole optimizer comes with code generation; until then the
// output ring is never changed.
int peephole_line() { return 0; }
