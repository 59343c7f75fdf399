// Temporaries that carry call arguments.  With the optimizer on, every
// register argument is first computed into a temporary and moved into its
// argument register just before the call.  A temporary read only by that
// move, computed where the argument register is not otherwise in use, can
// be computed straight into the argument register: the move then moves the
// register to itself and produces no code.
#include <vector>

#include "machines/target.h"
#include "opt/opt.h"
#include "opt/regs.h"
#include "opt/regs_temps.h"
#include "supp/ic.h"
#include "supp/types.h"

namespace regs_temps_detail {

bool clobbers_scratch(const IC *p) {
  if (p->code == IC_CALL || needs_libcall(p)) return true;
  if (p->code == IC_MUL || p->code == IC_DIV || p->code == IC_MOD) return true;
  // Floating and 64-bit operations may be carried out by runtime routines.
  for (int typf : {p->typf, p->typf2}) {
    if (p->code >= IC_LABEL && p->code <= IC_BRA) break;
    int c = type_code_of(typf);
    if (is_float_code(c) || c == T_LLONG) return true;
  }
  return false;
}

int units_of(int r, int u[2]) {
  int h[2];
  if (register_pair_halves(r, h)) {
    u[0] = h[0];
    u[1] = h[1];
    return 2;
  }
  u[0] = r;
  return 1;
}

namespace {

bool registers_meet(int a, int b) {
  if (a == b) return true;
  int ua[2], ub[2];
  int na = units_of(a, ua), nb = units_of(b, ub);
  for (int i = 0; i < na; i++)
    for (int k = 0; k < nb; k++)
      if (ua[i] == ub[k]) return true;
  return false;
}

int named_register(const operand &o) {
  if (o.flags & OP_REG) return o.reg;
  if ((o.flags & OP_VAR) && o.v && o.v->reg != 0) return o.v->reg < 0 ? -o.v->reg : o.v->reg;
  return 0;
}

bool names_register(const IC *p, int r, const operand *except) {
  if ((p->code == IC_ALLOCREG || p->code == IC_FREEREG) && registers_meet(p->q1.reg, r)) return true;
  for (const operand *o : {&p->q1, &p->q2, &p->z}) {
    if (o == except) continue;
    int n = named_register(*o);
    if (n > 0 && n <= MAXR && registers_meet(n, r)) return true;
  }
  return false;
}

}  // namespace

// The argument register of the move that is the range's only reader, when
// the range may live in it: the move copies the whole temporary into a
// register variable of the same type; from the definition up to the call
// nothing else names that register and nothing clobbers scratch registers.
int argument_register(const std::vector<IC *> &ics, live_range &g) {
  if (g.reads != 1 || g.update || g.readers.size() != 1) return 0;
  const IC *def = ics[size_t(g.start)], *mv = ics[size_t(g.last)];
  if (mv->code != IC_MOVE || (mv->z.flags & (OP_VAR | DREFOBJ | VARADR)) != OP_VAR || !mv->z.v) return 0;
  if (!(mv->q1.flags & OP_VAR) || mv->q1.v != g.v || mv->q1.val.vmax != 0 || (mv->q1.flags & DREFOBJ)) return 0;
  int r = mv->z.v->reg;
  if (r <= 0 || r > MAXR || regsa[r] || mv->z.val.vmax != 0) return 0;
  int typf = regs_detail::type_word(g.v->vtyp);
  int64_t size = type_size(g.v->vtyp);
  if (type_code_of(mv->typf) != type_code_of(typf) || mv->q2.val.vmax != size) return 0;
  if (type_size(mv->z.v->vtyp) != size || regsize[r] != size || !register_usable(r, typf, 0)) return 0;
  if (clobbers_scratch(def) || names_register(def, r, &def->z)) return 0;
  for (int i = g.start + 1; i < g.last; i++)
    if (clobbers_scratch(ics[size_t(i)]) || names_register(ics[size_t(i)], r, nullptr)) return 0;
  for (int i = g.last + 1; i < int(ics.size()); i++) {
    const IC *p = ics[size_t(i)];
    if (p->code == IC_CALL) {
      g.call = i;
      return r;
    }
    if (p->code == IC_LABEL || is_branch_code(p->code) || clobbers_scratch(p) || names_register(p, r, nullptr))
      return 0;
  }
  return 0;
}

}  // namespace regs_temps_detail
