// Copy propagation proper: within each block, a use of a variable (or of
// what a pointer points to) written by an available copy x = y becomes a
// use of y; and the copy cycles of a pass.
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "machines/target.h"
#include "main/diag.h"
#include "main/settings.h"
#include "opt/alias.h"
#include "opt/av.h"
#include "opt/cp.h"
#include "supp/ic.h"
#include "supp/memory.h"
#include "supp/types.h"

namespace {

bool tracing() { return debug_mask & 1024; }

const char *name_of(const var_desc *v) { return v && v->identifier ? v->identifier : ""; }

int64_t type_bytes(int typf) {
  int c = type_code_of(typf);
  return c <= MAX_TYPE ? sizetab[c] : -1;
}

bool is_static_or_extern(const var_desc *v) {
  return v->storage_class == SC_STATIC || v->storage_class == SC_EXTERN || v->nesting == 0;
}

struct propagation {
  bvtype *running = nullptr;
  bvtype *rewritten = nullptr;  // copies whose own operands changed in this call
  bvtype *work = nullptr;
  int result = 0;
};

// A dereference of &z may become z itself only when it reads or writes z
// as a whole or z is no scalar: liveness takes every write of a scalar
// variable for a write of all of it.
bool whole_variable_access(const operand &address, int access) {
  const var_desc *z = address.v;
  if (!z->vtyp) return false;
  int zc = type_code_of(z->vtyp->flags);
  if (!is_scalar_code(zc)) return true;
  return address.val.vmax == 0 && type_code_of(access) == zc;
}

// The copy may stand in for operand o (plain mode: o itself, read with
// `size` bytes; pointer mode: the pointer o dereferences, accessed with
// type `access`).
bool usable_copy(const IC *c, const operand &o, bool pointer_mode, int64_t size, int access) {
  const var_desc *v = o.v;
  const operand &x = c->z, &y = c->q1;
  if (x.v != v || x.val.vmax != o.val.vmax || y.v == v) return false;
  int flags = pointer_mode ? 0 : (o.flags & DREFOBJ);
  if ((x.flags & DREFOBJ) != flags || (flags && x.dtyp != o.dtyp)) return false;
  if (y.flags & DREFOBJ) return false;
  if (ic_is_volatile(c)) return false;
  int vtype = flags ? o.dtyp : (v->vtyp ? v->vtyp->flags : 0);
  if (!flags && !is_scalar_code(type_code_of(vtype)) && (c->typf & 0xff) != (vtype & 0xff)) return false;
  if (!flags && must_convert(c->typf, vtype, 0)) return false;
  if (size >= 0 && c->q2.val.vmax != size) return false;
  if (pointer_mode && c->q2.val.vmax != type_bytes(vtype)) return false;
  if (!pointer_mode && static_cse && (y.flags & (OP_VAR | VARADR)) == OP_VAR && is_static_or_extern(y.v)) return false;
  if (pointer_mode && (y.flags & VARADR) == 0 && variable_index(y.v) >= av_state.dref_count) return false;
  if (pointer_mode && (y.flags & VARADR) && !whole_variable_access(y, access)) return false;
  return true;
}

void take_source(IC *p, operand &o, const IC *c, bool pointer_mode, propagation &st) {
  var_desc *old = o.v;
  const operand &y = c->q1;
  if (tracing()) {
    std::printf("can replace <%s> by copy:", name_of(old));
    print_IC(stdout, c);
  }
  int dtyp = o.dtyp;
  if (!pointer_mode) {
    o = y;
    o.flags &= ~OP_SCRATCH;
    o.am = nullptr;
  } else if (y.flags & VARADR) {
    int64_t offset = y.val.vmax;
    o = operand{};
    o.flags = OP_VAR;
    o.v = y.v;
    o.val.vmax = offset;
    st.result |= 2;  // a dereference became a variable
  } else {
    o = y;
    o.flags = (o.flags & ~OP_SCRATCH) | DREFOBJ;
    o.dtyp = dtyp;
    o.am = nullptr;
  }
  o.v->flags |= old->flags & (V_OTHER_TYPE_ACCESS | V_OTHER_TYPE_DREF);
  update_alias(p, old, o.v, o.flags);
  st.result |= 1;
}

// Bytes the operand is read with: a move or push copies its size.
int64_t size_restriction(const IC *p) {
  return (p->code == IC_MOVE || p->code == IC_PUSH) ? p->q2.val.vmax : -1;
}

bool try_replace(IC *p, operand &o, bool pointer_mode, int64_t size, propagation &st) {
  int bit = entry_bit(o.v, pointer_mode ? 0 : (o.flags & DREFOBJ));
  if (bit < 0 || bit >= cp_state.var_count) return false;
  if (!pointer_mode && operand_is_volatile(&o)) return false;
  int access = access_type(p, &o == &p->q1 ? 0 : &o == &p->q2 ? 1 : 2);
  if (!pointer_mode && size < 0) size = type_bytes(access);
  if (pointer_mode) size = -1;
  const bvtype *mentions = cp_state.var_copies[bit];
  for (int c = 0; c < cp_state.ccount; c++) {
    if (!bvtest(st.running, size_t(c)) || !bvtest(mentions, size_t(c)) || bvtest(st.rewritten, size_t(c))) continue;
    const IC *copy = cp_state.clist[c];
    int kind = pointer_mode ? 0 : (o.flags & DREFOBJ);
    if (copy->z.v != o.v || copy->z.val.vmax != o.val.vmax || (copy->z.flags & DREFOBJ) != kind) continue;
    if (!usable_copy(copy, o, pointer_mode, size, access)) return false;
    take_source(p, o, copy, pointer_mode, st);
    return true;
  }
  return false;
}

bool variable_source(const operand &o) { return (o.flags & OP_VAR) && o.v && !(o.flags & VARADR); }

bool rewrite_ic(IC *p, propagation &st) {
  if (p->code == IC_ADDRESS || p->code == IC_NOP) return false;
  bool any = false;
  int64_t s = size_restriction(p);
  operand *sources[2] = {&p->q1, &p->q2};
  for (int i = 0; i < 2; i++) {
    operand &o = *sources[i];
    if (!variable_source(o)) continue;
    bool dref = o.flags & DREFOBJ;
    bool plain_ok = !(p->code == IC_CALL && i == 0);
    if (plain_ok && try_replace(p, o, false, s, st)) {
      any = true;
      continue;
    }
    if (dref) any |= try_replace(p, o, true, -1, st);  // through the pointer
  }
  if ((p->z.flags & (OP_VAR | DREFOBJ | VARADR)) == (OP_VAR | DREFOBJ) && p->z.v) any |= try_replace(p, p->z, true, -1, st);
  return any;
}

void walk_block(flowgraph *b, bool global, propagation &st) {
  std::memset(st.running, 0, cp_state.csize);
  if (global && b->cp_in) std::memcpy(st.running, b->cp_in, cp_state.csize);
  if (!b->start) return;
  for (IC *p = b->start;; p = p->next) {
    if (!p) ierror(0);
    bool changed = rewrite_ic(p, st);
    if (changed && p->copyindex >= 0) bvset(st.rewritten, size_t(p->copyindex));
    std::memset(st.work, 0, cp_state.csize);
    copies_changed_by(p, st.work);
    bvdiff(st.running, st.work, cp_state.csize);
    if (p->copyindex >= 0 && p->copyindex < cp_state.ccount) bvset(st.running, size_t(p->copyindex));
    if (p == b->end) break;
  }
}

bvtype *new_cset() {
  auto *s = static_cast<bvtype *>(mymalloc(cp_state.csize));
  std::memset(s, 0, cp_state.csize);
  return s;
}

}  // namespace

namespace {

// Once variables live in registers over loops, a copy's source may be
// held in a register in one block and in memory in another: copies are
// then only used within their block.
bool variables_in_registers() {
  for (const IC *p = first_ic; p; p = p->next)
    for (const operand *o : {&p->q1, &p->q2, &p->z})
      if ((o->flags & (OP_VAR | OP_REG)) == (OP_VAR | OP_REG)) return true;
  return false;
}

}  // namespace

int copy_propagation(flowgraph *graph, bool global) {
  if (tracing()) std::printf("searching copies\n");
  if (global && variables_in_registers()) {
    free_copies();
    return 0;
  }
  propagation st;
  st.running = new_cset();
  st.rewritten = new_cset();
  st.work = new_cset();
  for (flowgraph *b = graph; b; b = b->fallthrough) walk_block(b, global, st);
  myfree(st.running);
  myfree(st.rewritten);
  myfree(st.work);
  free_copies();
  return st.result;
}

// ---- the cycles of a pass ---------------------------------------------------------

namespace {

constexpr int MAX_LOCAL_ROUNDS = 100;  // a safety net: each round replaces operands

void renumber() {
  if (tracing()) std::printf("must repeat num_vars\n");
  release_variable_tables();
  num_vars();
}

}  // namespace

uint32_t local_copy_cycle(flowgraph *graph) {
  uint32_t all = 0;
  for (int round = 0; round < MAX_LOCAL_ROUNDS; round++) {
    num_copies();
    if (disable_mask & 128) {
      free_copies();
      break;
    }
    int r = copy_propagation(graph, false);
    if (tracing()) std::printf("local copy propagation returned %d\n", r);
    all |= uint32_t(r);
    if (r & 2) renumber();
    if (!r) break;
  }
  return all;
}

uint32_t global_copy_step(flowgraph *graph) {
  num_copies();
  available_copies(graph);
  if (disable_mask & 192) {
    free_copies();
    return 0;
  }
  int r = copy_propagation(graph, true);
  if (tracing()) std::printf("global copy propagation returned %d\n", r);
  if (r & 2) renumber();
  return uint32_t(r);
}
