// Constant objects and constant stores: block copies from a whole constant
// object become stores of its values, and adjacent narrow constant stores
// become one wider store.
#include <cstdio>
#include <vector>

#include "machines/target.h"
#include "main/settings.h"
#include "ic/scratch.h"
#include "opt/av.h"
#include "opt/simplify.h"
#include "supp/ic.h"
#include "supp/initlist.h"
#include "supp/memory.h"
#include "supp/types.h"

using namespace simplify_detail;

namespace {

// ---- block copies from constant objects -------------------------------------------------

bool whole_constant_source(const IC *p) {
  // Scalar moves are left alone. The source must be a named object read from offset 0, neither
  // dereferenced nor in a register.
  if (p->code != IC_MOVE || is_scalar_code(type_code_of(p->typf))) return false;
  const operand &q = p->q1;
  if ((q.flags & (OP_VAR | DREFOBJ | VARADR | OP_REG)) != OP_VAR || !q.v || q.val.vmax != 0) return false;
  const var_desc *v = q.v;
  // Only a constant, non-volatile type with an initialiser list guarantees that the object still
  // holds its initial values at run time. The copy may be shorter than the object, but not longer.
  if (!v->vtyp || !v->clist || !type_is_constant(v->vtyp) || (v->vtyp->flags & Q_VOLATILE)) return false;
  return p->q2.val.vmax > 0 && p->q2.val.vmax <= type_size(v->vtyp);
}

bool plain_target(const operand &z) { return (z.flags & (OP_VAR | DREFOBJ | VARADR | OP_REG)) == OP_VAR && z.v; }

bool is_auto(const var_desc *v) { return v->storage_class == SC_AUTO || v->storage_class == SC_REGISTER; }

// The int unit needs an aligned plain target.
bool int_target_aligned(const IC *p) {
  const var_desc *v = p->z.v;
  int64_t a = align[T_INT];
  // Both the type's alignment and the offset inside the object count: with an int alignment of 4,
  // a target at offset 6 is refused even in an int array.
  if (!v->vtyp || type_align(v->vtyp) < a) return false;
  return a <= 1 || p->z.val.vmax % a == 0;
}

// The unit and the kind of store chosen for a copy (unit 0: none).
struct copy_plan {
  int unit = 0;
  bool through_pointer = false;
};

// The tries in their order: int as a plain object, char as a plain object,
// int through a pointer, char through a pointer.
copy_plan plan_copy(const IC *p) {
  int64_t size = p->q2.val.vmax;
  // The limits below count stores, not bytes. With a 4-byte int, a copy of 12 bytes needs 3 int or
  // 12 char stores; one of 10 bytes gives n_int = -1, which rules int out.
  int64_t n_int = size % sizetab[T_INT] == 0 ? size / sizetab[T_INT] : -1;
  int64_t n_char = size;
  if (is_dref_var(p->z)) {  // a non-constant pointer: only the pointer tries, and an int needs a variable
    if (n_char <= clist_copy_pointer) return {T_CHAR, true};
    return {};
  }
  const var_desc *v = p->z.v;
  bool int_ok = n_int >= 0 && int_target_aligned(p);
  if (is_auto(v)) {
    if (int_ok && n_int <= clist_copy_stack) return {T_INT, false};
    // Automatic targets accept chars up to the larger of the two limits, so a size too long for
    // one may still pass by the other.
    if (n_char <= sizetab[T_INT] * clist_copy_pointer || n_char <= clist_copy_stack) return {T_CHAR, false};
  } else {
    if (int_ok && n_int <= clist_copy_static) return {T_INT, false};
    if (n_char <= clist_copy_static) return {T_CHAR, false};
  }
  // A plain target reached through a pointer would need its address in a
  // pointer temporary; the stores of a plain object serve the same sizes.
  return {};
}

// Builds an unlinked move that carries the source position of the copy; the caller places it in
// the block.
IC *constant_store_ic(const IC *p, int unit, uint64_t value, const operand &target) {
  IC *m = new_IC();
  m->code = IC_MOVE;
  m->typf = unit;
  m->q1.flags = OP_CONST;
  m->q1.val = integer_constant(value, unit | Q_UNSIGNED);
  m->z = target;
  m->q2.val.vmax = sizetab[unit];
  m->line = p->line;
  m->file = p->file;
  return m;
}

// Stores through a pointer temporary that walks the target: t = q, then
// *t = value and t = t + unit for every unit.
void store_through_pointer(flowgraph *b, IC *p, int unit, const std::vector<uint64_t> &values) {
  var_desc *q = p->z.v;
  // The qualifiers are dropped because the temporary itself is written again after each store.
  int ptype = q->vtyp ? q->vtyp->flags & ~(Q_CONST | Q_VOLATILE) : T_NPOINTER;
  operand t{};
  t.flags = OP_VAR;
  t.v = new_temporary(ptype, q->vtyp);
  operand pointer = p->z;
  // Without DREFOBJ the operand names the pointer itself, so init copies the address and not the
  // object behind it.
  pointer.flags &= ~DREFOBJ;
  IC *init = new_IC();
  init->code = IC_MOVE;
  init->typf = ptype;
  init->q1 = pointer;
  init->z = t;
  init->q2.val.vmax = sizetab[type_code_of(ptype)];
  init->line = p->line;
  init->file = p->file;
  // p->prev is read afresh for each insertion, so every new IC follows the one inserted before it
  // and all of them precede the copy.
  insert_IC_into_block(b, p->prev, init);
  operand target = t;
  target.flags |= DREFOBJ;
  target.dtyp = ptype;
  for (size_t k = 0; k < values.size(); k++) {
    insert_IC_into_block(b, p->prev, constant_store_ic(p, unit, values[k], target));
    // No store follows the last value, so the pointer is not advanced again.
    if (k + 1 == values.size()) break;
    IC *step = new_IC();
    step->code = IC_ADDI2P;
    step->typf = T_INT;
    step->typf2 = ptype;
    step->q1 = t;
    step->q2.flags = OP_CONST;
    step->q2.val = integer_constant(uint64_t(sizetab[unit]), T_INT);
    step->z = t;
    step->line = p->line;
    step->file = p->file;
    insert_IC_into_block(b, p->prev, step);
  }
}

bool replace_copy(flowgraph *b, IC *p) {
  if (!whole_constant_source(p) || ic_is_volatile(p)) return false;
  if (!plain_target(p->z) && !is_dref_var(p->z)) return false;
  if (tracing()) std::printf("can replace const memcpy:\n");
  copy_plan plan = plan_copy(p);
  if (!plan.unit) return false;
  int64_t usize = sizetab[plan.unit], count = p->q2.val.vmax / usize;
  std::vector<uint64_t> values;
  for (int64_t k = 0; k < count; k++) {
    bool ok = false;
    // All values are collected before the first insertion. If one unit has no usable value, the
    // function returns with the IC list untouched and the copy still in place.
    uint64_t v = initializer_value(p->q1.v->vtyp, p->q1.v->clist, k * usize, int(usize), &ok);
    if (!ok) return false;
    values.push_back(v);
  }
  if (tracing()) std::printf("will do it (typ=%d noptr=%d)\n", plan.unit, plan.through_pointer ? 0 : 1);
  if (plan.through_pointer) {
    store_through_pointer(b, p, plan.unit, values);
  } else {
    for (int64_t k = 0; k < count; k++) {
      operand target = p->z;
      // Each unit keeps its place in the target: a copy to offset 8 in 4-byte units stores at 8,
      // 12, 16 and so on.
      target.val.vmax += k * usize;
      insert_IC_into_block(b, p->prev, constant_store_ic(p, plan.unit, values[size_t(k)], target));
    }
  }
  myfree(p->call_list);
  p->call_list = nullptr;
  remove_IC_from_block(b, p);
  return true;
}

// ---- combining constant stores ---------------------------------------------------------

int combine_type(int narrow) {
  // Int is preferred when it is exactly twice as wide. With sizes 1, 2 and 4 for char, short and
  // int, char gives short and short gives int; with a 2-byte int, char gives int and short gives
  // 0, meaning no combination.
  if (2 * sizetab[narrow] == sizetab[T_INT]) return T_INT;
  if (2 * sizetab[narrow] == sizetab[T_SHORT]) return T_SHORT;
  return 0;
}

bool constant_store(const IC *m) {
  return m->code == IC_MOVE && is_plain_constant(m->q1) && plain_target(m->z) && !ic_is_volatile(m);
}

bool aligned_for(const IC *m, int wide) {
  int64_t a = align[wide];
  if (a <= 1) return true;
  const var_desc *v = m->z.v;
  // For an automatic object the sum of frame offset and inner offset must be aligned. Other
  // objects have no such offset to check, so their type's alignment must be a multiple of a as
  // well as the inner offset.
  if (is_auto(v)) return (v->offset + m->z.val.vmax) % a == 0;
  return v->vtyp && type_align(v->vtyp) % a == 0 && m->z.val.vmax % a == 0;
}

bool combinable(const IC *m, const IC *n, int wide) {
  if (!wide || !n || !constant_store(m) || !constant_store(n)) return false;
  // Both stores must hit the same object with the same type word and size, and n must start
  // exactly where m ends. Chars at offsets 4 and 5 qualify; 5 followed by 4 does not.
  if (m->z.v != n->z.v || m->typf != n->typf || m->q2.val.vmax != n->q2.val.vmax) return false;
  int64_t size = sizetab[type_code_of(m->typf)];
  if (m->q2.val.vmax != size || n->z.val.vmax != m->z.val.vmax + size) return false;
  return aligned_for(m, wide);
}

void combine(IC *m, IC *n, int wide) {
  if (tracing()) {
    trace_ic("combine const assignment:\n", m);
    print_IC(stdout, n);
  }
  int narrow = type_code_of(m->typf);
  // Reading both halves as unsigned keeps a negative low half from spreading ones into the high
  // half. The store at the lower offset supplies the low bits: with 8-bit chars, 0x34 then 0x12
  // becomes 0x34 + (0x12 << 8) = 0x1234.
  uint64_t low = read_constant_as(m->q1.val, narrow | Q_UNSIGNED).u;
  uint64_t high = read_constant_as(n->q1.val, narrow | Q_UNSIGNED).u;
  uint64_t value = low + (high << (char_bit * sizetab[narrow]));
  m->typf = wide;
  m->typf2 = 0;
  m->q2.val.vmax = sizetab[wide];
  m->q1.val = integer_constant(value, wide | Q_UNSIGNED);
  delete_ic(n);
  if (tracing()) trace_ic("to:\n", m);
}

}  // namespace

int replace_const_memcpy(flowgraph *graph) {
  int changed = 0;
  for (flowgraph *b = graph; b; b = b->fallthrough) {
    for (IC *p = b->start; p;) {
      // The successor and the block end are read first, because a successful replacement removes p
      // from the block.
      IC *next = p == b->end ? nullptr : p->next;
      if (replace_copy(b, p)) changed = 1;
      p = next;
    }
  }
  return changed;
}

void combine_const_assignments() {
  // Indexed by type code, so the order of the entries depends on T_CHAR being 1 and T_SHORT being
  // 2.
  int wide[T_SHORT + 1] = {0, combine_type(T_CHAR), combine_type(T_SHORT)};
  for (int t = T_CHAR; t <= T_SHORT; t++)
    if (wide[t] && tracing()) std::printf("possible combine type %s=>%s\n", type_code_name(t), type_code_name(wide[t]));
  for (IC *m = first_ic; m;) {
    int narrow = type_code_of(m->typf);
    int w = (narrow == T_CHAR || narrow == T_SHORT) ? wide[narrow] : 0;
    if (m->code == IC_MOVE && combinable(m, m->next, w)) {
      IC *before = m->prev;
      combine(m, m->next, w);
      // Stepping back lets a widened store meet its predecessor. Four chars first give a short and
      // two chars, then two shorts, and the step back to the first short joins them into an int if
      // alignment allows. Each combination deletes one IC, so the loop ends.
      m = before ? before : first_ic;
      continue;
    }
    m = m->next;
  }
}
