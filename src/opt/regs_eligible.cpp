// Which variables are allocation candidates, and whether a candidate may
// occupy a register over a region.  Automatic and register variables whose
// address is never taken always can; with points-to analysis static,
// external and address-taken variables are candidates too, but only over a
// region in which no call and no dereference may reach them (their use and
// change lists do not name them), so that every access to them in the
// region is an operand that names them.
#include "opt/av.h"
#include "opt/flow.h"
#include "opt/opt.h"
#include "opt/regs_alloc.h"
#include "supp/ic.h"
#include "supp/types.h"

namespace regs_detail {

namespace {

bool plain_local(const var_desc *v) {
  return (v->storage_class == SC_AUTO || v->storage_class == SC_REGISTER) && !(v->flags & V_ADDRESS_TAKEN);
}

bool candidate_variable(const var_desc *v, int64_t mask) {
  if (!v || !v->vtyp) return false;
  if (v->reg != 0 && !(v->flags & V_REG_PARAMETER)) return false;
  if (v->vtyp->flags & Q_VOLATILE) return false;
  if (plain_local(v)) return true;
  if (!(mask & OPT_POINTS_TO)) return false;
  int sc = v->storage_class;
  return sc == SC_AUTO || sc == SC_REGISTER || sc == SC_STATIC || sc == SC_EXTERN;
}

bool lists_name(const IC *p, const var_desc *v) {
  for (int k = 0; k < p->use_cnt; k++)
    if (p->use_list[k].v == v) return true;
  for (int k = 0; k < p->change_cnt; k++)
    if (p->change_list[k].v == v) return true;
  return false;
}

bool has_dereference(const IC *p) { return ((p->q1.flags | p->q2.flags | p->z.flags) & DREFOBJ) != 0; }

}  // namespace

void classify_candidates(alloc_state &s) {
  s.eligible.assign(size_t(s.rows), false);
  s.always_fits.assign(size_t(s.rows), false);
  for (int i = 0; i < s.rows; i++) {
    const var_desc *v = av_state.vilist[i];
    s.eligible[size_t(i)] = candidate_variable(v, s.mask);
    s.always_fits[size_t(i)] = s.eligible[size_t(i)] && plain_local(v);
  }
}

bool fits_region(const alloc_state &s, const region &g, int row) {
  if (s.always_fits[size_t(row)]) return true;
  if (s.disable & 16384) return false;
  const var_desc *v = av_state.vilist[row];
  for (int i = g.first; i <= g.last; i++) {
    const flowgraph *b = s.blocks[size_t(i)];
    if (!b->start) continue;
    for (const IC *p = b->start;; p = p->next) {
      if ((p->code == IC_CALL || has_dereference(p)) && lists_name(p, v)) return false;
      if (p->code == IC_ADDRESS && p->q1.v == v) return false;
      if (p == b->end) break;
    }
  }
  return true;
}

}  // namespace regs_detail
