// Constant propagation: an operand whose reaching definitions all give it
// the same constant or the same variable address is replaced by it (a
// dereference of a pointer known to hold an address becomes the variable
// itself), const objects are read from their initializers, and the ICs
// whose operands became constant are folded, block by block.
#include <cstdio>
#include <cstring>

#include "machines/target.h"
#include "main/diag.h"
#include "main/settings.h"
#include "opt/av.h"
#include "opt/opt.h"
#include "opt/rd.h"
#include "opt/simplify.h"
#include "supp/ic.h"
#include "supp/initlist.h"
#include "supp/memory.h"
#include "supp/types.h"

namespace {

constexpr int MSG_USED_BEFORE_DEFINED = 171;

bool tracing() { return debug_mask & 1024; }

const char *name_of(const var_desc *v) { return v && v->identifier ? v->identifier : ""; }

// Each definition i in 1..dcount owns two bits in a set: bit i says it reaches, and bit dcount + i
// says it may have been disturbed on the way. With dcount 10, definition 3 uses bits 3 and 13.
size_t unsure(unsigned i) { return size_t(rd_state.dcount + i); }

bool is_static_or_extern(const var_desc *v) {
  return v->storage_class == SC_STATIC || v->storage_class == SC_EXTERN || v->nesting == 0;
}

// Gives -1 for type codes above MAX_TYPE, so callers must treat a result of 0 or less as size
// unknown.
int64_t type_bytes(int typf) {
  int c = type_code_of(typf);
  return c <= MAX_TYPE ? sizetab[c] : -1;
}

// ---- const objects -------------------------------------------------------------------

bool readable_const_object(const var_desc *v) {
  if (!is_static_or_extern(v) || !v->vtyp || !v->clist) return false;
  // A volatile object may change behind the program's back, so its initializer says nothing about
  // its present value.
  if (v->vtyp->flags & Q_VOLATILE) return false;
  return (v->vtyp->flags & Q_CONST) || type_is_constant(v->vtyp);
}

// Leaves the operand untouched on failure. An integer read may start at any offset the initializer
// lookup can resolve, while other arithmetic types need a read of the whole object in its own type
// with a plain constant as initializer.
bool replace_by_initializer(operand *o, int access) {
  const var_desc *v = o->v;
  int ac = type_code_of(access), vc = type_code_of(v->vtyp->flags);
  const_record value{};
  if (is_integer_code(ac)) {
    bool ok = false;
    uint64_t bytes = initializer_value(v->vtyp, v->clist, o->val.vmax, int(sizetab[ac]), &ok);
    if (!ok) return false;
    if (tracing()) std::printf(is_arith_code(vc) ? "using static initializer\n" : "using static initializer (new version)\n");
    value = integer_constant(bytes, access);
  } else if (is_arith_code(vc) && ac == vc && o->val.vmax == 0 && !v->clist->tree && !v->clist->other) {
    if (tracing()) std::printf("using static initializer\n");
    value = v->clist->val;
  } else {
    return false;
  }
  *o = operand{};
  o->flags = OP_CONST;
  o->val = value;
  return true;
}

// ---- what the reaching definitions agree on --------------------------------------

struct agreed_value {
  // Starts at none, is fixed to constant or address by the first usable definition, and is then
  // only compared with later ones. One mismatch sets failed, which is never cleared.
  enum kind_t { none, constant, address } kind = none;
  const_record val{};
  int typf = 0;           // type of the constant's definition
  var_desc *var = nullptr; // address: variable and offset
  int64_t offset = 0;
  bool failed = false;
};

// Compares just the bytes the type occupies, so two one-byte constants agree when their first byte
// does, whatever the rest of the record holds. An unknown size falls back to 8 bytes.
bool same_constant(const const_record &a, const const_record &b, int typf) {
  int64_t n = type_bytes(typf);
  if (n <= 0 || n > 8) n = 8;
  return std::memcmp(a.bytes, b.bytes, size_t(n)) == 0;
}

void agree_constant(agreed_value &a, const const_record &val, int typf) {
  if (a.kind == agreed_value::address) a.failed = true;
  else if (a.kind == agreed_value::none) {
    a.kind = agreed_value::constant;
    a.val = val;
    a.typf = typf;
  } else if (type_code_of(a.typf) != type_code_of(typf) || !same_constant(a.val, val, typf)) {
    a.failed = true;
  }
}

void agree_address(agreed_value &a, var_desc *v, int64_t offset) {
  if (a.kind == agreed_value::constant) a.failed = true;
  else if (a.kind == agreed_value::none) {
    a.kind = agreed_value::address;
    a.var = v;
    a.offset = offset;
  } else if (a.var != v || a.offset != offset) {
    a.failed = true;
  }
}

// The value a matching definition gives; false when it gives none usable
// (it must write as many bytes as are read).
bool take_definition(agreed_value &a, const IC *q, bool constant_mode, int64_t size) {
  if (q->code == IC_MOVE) {
    // A move carries its byte count in q2.val.vmax. A size of 0 or less turns this check off, as
    // scan_definition does for dereferenced operands by passing -1.
    if (size > 0 && q->q2.val.vmax != size) return false;
    // With DREFOBJ set the constant is an address to read through, so the value moved is unknown
    // and the definition is not usable.
    if ((q->q1.flags & (OP_CONST | DREFOBJ)) == OP_CONST && !(q->q1.flags & OP_VAR)) {
      agree_constant(a, q->q1.val, q->typf);
      return true;
    }
    if ((q->q1.flags & (OP_VAR | VARADR | DREFOBJ)) == (OP_VAR | VARADR) && q->q1.v) {
      agree_address(a, q->q1.v, q->q1.val.vmax);
      return true;
    }
    return false;
  }
  // Taking an address counts only when a pointer's value is sought. The definition then yields the
  // variable and offset whose address was taken.
  if (q->code == IC_ADDRESS && !constant_mode && is_plain_var(q->q1) && (size <= 0 || type_bytes(q->typf2) == size)) {
    agree_address(a, q->q1.v, q->q1.val.vmax);
    return true;
  }
  return false;
}

// The bytes an operand of p reads.
int64_t read_size(const IC *p, int access) {
  if (p->code == IC_MOVE || p->code == IC_PUSH) return p->q2.val.vmax;
  return type_bytes(access);
}

bool disjoint_write(const IC *q, int64_t offset, int64_t size) {
  // A write through a pointer can land anywhere, so it is never counted as disjoint.
  if (q->z.flags & DREFOBJ) return false;
  int64_t qs = q->code == IC_MOVE ? q->q2.val.vmax : type_bytes(access_type(q, 2));
  if (qs <= 0 || size <= 0) return false;
  int64_t qo = q->z.val.vmax;
  // For a 4-byte read at offset 0, a 4-byte write at offset 4 is disjoint because 0 + 4 <= 4, but
  // one at offset 2 overlaps, since neither 6 <= 0 nor 4 <= 2 holds.
  return qo + qs <= offset || offset + size <= qo;
}

// One attempt on one operand. In constant mode the value the operand reads is sought, including
// what a dereference yields; otherwise the value of the pointer itself is sought, so that the
// dereference can be removed.
struct request {
  IC *p;
  operand *o;
  bool constant_mode;
  int access;        // access type word of the operand
  int bit;           // the variable bit whose definitions count
  int ptr_flags;     // dereference flag of what the definitions must write
  int64_t size;      // bytes read (plain constant mode)
};

// A definition of the operand's variable: the one it reads, or another
// one that cannot change the bytes it reads.  False ends the attempt.
bool scan_definition(const request &r, agreed_value &a, unsigned d, const bvtype *reaching) {
  const IC *q = rd_state.dlist[d];
  if (!(q->z.flags & OP_VAR) || !q->z.v || (q->z.flags & VARADR)) return false;
  if (q->z.v != r.o->v) return true;  // its effect is in the unsure bits
  bool same_flags = (q->z.flags & DREFOBJ) == r.ptr_flags;
  bool matches = same_flags && q->z.val.vmax == r.o->val.vmax;
  // A non-scalar write at the same offset covers more than a single value, so it is demoted to a
  // mismatch and passes only if it proves disjoint.
  if (matches && r.constant_mode && !is_scalar_code(type_code_of(access_type(q, 2)))) matches = false;
  // Mismatching writes are tolerated for direct operands alone. For a dereferenced operand, a
  // differing definition of the same variable may have changed the pointer, so the attempt ends.
  if (!matches) return !r.ptr_flags && !(q->z.flags & DREFOBJ) && disjoint_write(q, r.o->val.vmax, r.size);
  // Even a matching definition is useless if something between it and the read may have
  // overwritten the variable.
  if (bvtest(reaching, unsure(d))) return false;
  return take_definition(a, q, r.constant_mode, r.ptr_flags ? -1 : r.size) && !a.failed;
}

bool names_variable(const operand &a, const operand &b) {
  return (a.flags & (OP_VAR | DREFOBJ)) == OP_VAR && (b.flags & (OP_VAR | DREFOBJ)) == OP_VAR && a.v == b.v &&
         a.val.vmax == b.val.vmax;
}

// The container read of a bit-field store: the other fields' bits are masked
// out of the container into a temporary that the next IC ors the new field
// into and writes back. Bits nobody assigned yet only pass through.
bool bit_field_container_read(const IC *p, const operand *o) {
  // The test compares operand addresses, so o must point into p itself and not at a copy.
  if (p->code != IC_AND || o != &p->q1 || !(p->q2.flags & OP_CONST)) return false;
  const IC *n = p->next;
  if (!n || n->code != IC_OR || !names_variable(n->z, *o)) return false;
  return names_variable(n->q1, p->z) || names_variable(n->q2, p->z);
}

// Warning 171 for a local read where no definition reaches.
void report_undefined(var_desc *v) {
  // V_REPORTED_UNDEFINED limits the warning to one per variable, however many reads lack a
  // definition.
  if (is_static_or_extern(v) || v->reg || v->offset < 0 || (v->flags & V_REPORTED_UNDEFINED)) return;
  if (!v->identifier || !*v->identifier) {
    if (opt_state.mask & OPT_INLINE) return;
    std::printf("<%p>\n", static_cast<void *>(v));
    ierror(0);
  }
  v->flags |= V_REPORTED_UNDEFINED;
  error(MSG_USED_BEFORE_DEFINED, v->identifier);
}

void trace_request(const request &r, const bvtype *reaching) {
  std::printf("propagate(cponly=%d) <%s>(%p)\n", r.constant_mode ? 1 : 0, name_of(r.o->v), static_cast<void *>(r.o->v));
  if (r.o->flags & DREFOBJ) std::printf("(DREFOBJ)");
  std::printf("\nall reaching definitions:\n");
  print_rd(stdout, reaching);
  std::printf("defs for var:\n");
  print_rd(stdout, r.bit >= 0 && r.bit < rd_state.var_count ? rd_state.var_defs[r.bit] : nullptr);
}

// ---- replacements -----------------------------------------------------------------

int use_constant(const request &r, const agreed_value &a) {
  operand &o = *r.o;
  if (r.constant_mode) {
    // The constant is stored in the representation of its definition's type, so a read in another
    // type cannot take it over as it stands.
    if (type_code_of(r.access) != type_code_of(a.typf)) return 0;
    if (tracing()) std::printf("can replace %ld+<%s>(%p) by constant\n", long(o.val.vmax), name_of(o.v), static_cast<void *>(o.v));
    o = operand{};
    o.flags = OP_CONST;
    o.val = a.val;
    return 1;
  }
  int pointer_type = o.dtyp ? o.dtyp : (o.v->vtyp ? o.v->vtyp->flags : 0);
  // In pointer mode the constant is the address held by the pointer, so its type has to be the
  // same pointer type.
  if (!is_pointer_code(type_code_of(a.typf)) || type_code_of(pointer_type) != type_code_of(a.typf)) return 0;
  if (tracing()) std::printf("can replace <%s> by constant address\n", name_of(o.v));
  int dtyp = o.dtyp;
  o = operand{};
  // The operand still reads memory, now through a constant address. The access type in dtyp is
  // saved across the reset because the variable that could supply it is gone.
  o.flags = OP_CONST | DREFOBJ;
  o.dtyp = dtyp;
  o.val = a.val;
  return 1;
}

int use_address(const request &r, const agreed_value &a) {
  operand &o = *r.o;
  var_desc *x = a.var;
  // Liveness takes every write of a scalar variable for a write of all of it.
  bool whole = x->vtyp && (!is_scalar_code(type_code_of(x->vtyp->flags)) ||
                           (a.offset == 0 && type_code_of(r.access) == type_code_of(x->vtyp->flags)));
  // In constant mode the operand becomes the address of x plus the offset; in pointer mode the
  // dereference becomes x itself. If p holds the address of static int x, a read of *p turns into
  // a read of x.
  if (is_static_or_extern(x) && (r.constant_mode || whole)) {
    if (tracing()) std::printf("can replace <%s> by varadr\n", name_of(o.v));
    o = operand{};
    o.flags = r.constant_mode ? (OP_VAR | VARADR) : OP_VAR;
    o.v = x;
    o.val.vmax = a.offset;
    return 2;
  }
  // Automatic variables remain here. They replace only a dereference, and only when the access
  // covers the whole scalar in its own type.
  if (r.constant_mode || !x->vtyp || a.offset != 0) return 0;
  if (type_code_of(r.access) != type_code_of(x->vtyp->flags) || !is_scalar_code(type_code_of(r.access))) return 0;
  if (tracing()) std::printf("can replace *<%s> by address\n", name_of(o.v));
  o = operand{};
  o.flags = OP_VAR;
  o.v = x;
  return 2;
}

// Every definition of the variable that reaches, surely or unsurely, must pass scan_definition; a
// single refusal leaves the operand unchanged. Returns 0 for no change, 1 for a constant and 2 for
// a variable or its address.
int try_definitions(const request &r, bool global, const bvtype *reaching) {
  if (!reaching || r.bit < 0 || r.bit >= rd_state.var_count) return 0;
  if (debug_mask & 1024) trace_request(r, reaching);
  const bvtype *defs = rd_state.var_defs[r.bit];
  agreed_value a;
  bool any = false;
  for (unsigned d = 1; d <= rd_state.dcount; d++) {
    // A variable has few of all the definitions: skip the empty words of its set.
    if (!defs[d / BVBITS]) {
      // Sets d to the last bit of the empty word, and the loop's increment then enters the next
      // one. With 8-bit words, d = 9 becomes 15 and then 16.
      d = (d / BVBITS + 1) * BVBITS - 1;
      continue;
    }
    if (!bvtest(defs, d) || !(bvtest(reaching, d) || bvtest(reaching, unsure(d)))) continue;
    any = true;
    if (!scan_definition(r, a, d, reaching)) return 0;
  }
  if (!any) {
    // Without global sets, an empty result only means that this block has not defined the variable
    // yet, so a warning would be premature.
    if (global && !bit_field_container_read(r.p, r.o)) report_undefined(r.o->v);
    return 0;
  }
  if (a.failed || a.kind == agreed_value::none) return 0;
  return a.kind == agreed_value::constant ? use_constant(r, a) : use_address(r, a);
}

// Identifies the operand by its address within p; any other pointer is an internal error.
int operand_number(const IC *p, const operand *o) {
  if (o == &p->q1) return 0;
  if (o == &p->q2) return 1;
  if (o == &p->z) return 2;
  ierror(0);
}

}  // namespace

// Tries to replace one operand of p in place, reading sets that describe the point just before p.
// The result codes are those of try_definitions.
int propagate(IC *p, operand *o, bool constant_mode, bool global, const bvtype *reaching) {
  if (disable_mask & 8) return 0;
  if (!(o->flags & OP_VAR) || !o->v || (o->flags & VARADR)) return 0;
  if (constant_mode && operand_is_volatile(o)) return 0;
  // A T_CHAR move with a length other than 1 copies a block of bytes, which no single constant can
  // stand for.
  if (p->code == IC_MOVE && type_code_of(p->typf) == T_CHAR && p->q2.val.vmax != 1) return 0;
  int which = operand_number(p, o);
  request r{p, o, constant_mode, access_type(p, which), -1, 0, 0};
  // Const objects are settled here either way: when the initializer gives no value, the reaching
  // definitions are not consulted.
  if (constant_mode && !(o->flags & DREFOBJ) && readable_const_object(o->v))
    return replace_by_initializer(o, r.access) ? 1 : 0;
  // Constant mode on a dereference looks for writes through the same pointer, so after *p = 5 a
  // read of *p can become 5. Pointer mode looks for writes to p itself.
  r.ptr_flags = constant_mode ? (o->flags & DREFOBJ) : 0;
  r.bit = entry_bit(o->v, r.ptr_flags);
  if (constant_mode) r.size = read_size(p, r.access);
  else r.size = type_bytes(o->dtyp ? o->dtyp : (o->v->vtyp ? o->v->vtyp->flags : 0));
  return try_definitions(r, global, reaching);
}

namespace {

bool volatile_type(const var_desc *v) { return v->vtyp && (v->vtyp->flags & Q_VOLATILE); }

// Maps 0, 1 and 2 to 0, 1 and 3: bit 0 means that something changed, and bit 1 is added for
// variable or address replacements.
uint32_t result_bits(int r) { return r == 0 ? 0u : r == 2 ? 3u : 1u; }

uint32_t propagate_sources(IC *p, bool global, const bvtype *current) {
  uint32_t result = 0;
  operand *ops[2] = {&p->q1, &p->q2};
  for (int i = 0; i < 2; i++) {
    operand *o = ops[i];
    if (!(o->flags & OP_VAR) || !o->v || (o->flags & VARADR)) continue;
    bool dref = o->flags & DREFOBJ;
    // The function of a call is only ever replaced through its pointer.
    bool values = !(p->code == IC_CALL && i == 0);
    // The value is tried before the pointer, since a known value removes the memory read
    // altogether. Volatile accesses are left alone because the read itself must take place.
    if (values && !(access_type(p, i) & Q_VOLATILE) && !operand_is_volatile(o)) {
      int r = propagate(p, o, true, global, current);
      result |= result_bits(r);
      if (r) continue;
    }
    if (dref && !volatile_type(o->v) && !operand_is_volatile(o) && !(access_type(p, i) & Q_VOLATILE)) result |= result_bits(propagate(p, o, false, global, current));
  }
  return result;
}

void update_current(bvtype *current, const IC *p) {
  unsigned i = unsigned(p->defindex);
  if (!i || i > rd_state.dcount) return;
  // Kill comes before gen; the other way round, a definition present in its own kill set would be
  // lost. ICs with index 0 define nothing and leave the set as it is.
  bvdiff(current, rd_state.kill[i], rd_state.dsize);
  bvunite(current, rd_state.gen[i], rd_state.dsize);
}

bool source_candidate(const IC *p) {
  // The operand of IC_ADDRESS names a location and not a value, so putting a constant there would
  // destroy its meaning.
  if (p->code == IC_ADDRESS || p->code == IC_NOP || p->code == IC_LABEL || is_branch_code(p->code)) return false;
  return p->code == IC_CALL || is_scalar_code(type_code_of(p->typf));
}

}  // namespace

uint32_t propagate_block(flowgraph *block, bool global) {
  uint32_t result = 0;
  if (!block->start) return 0;
  bvtype *current = static_cast<bvtype *>(mymalloc(rd_state.dsize));
  std::memset(current, 0, rd_state.dsize);
  // Without global information the set starts empty, so only definitions made earlier in this
  // block are seen.
  if (global && block->rd_in) std::memcpy(current, block->rd_in, rd_state.dsize);
  for (IC *p = block->start;; p = p->next) {
    if (!p) ierror(0);
    // Sources are handled before update_current, because p reads its operands before its own
    // result takes effect.
    if (source_candidate(p)) result |= propagate_sources(p, global, current);
    // A dereferenced target is a write, so just its pointer may be replaced, never the value. When
    // p holds the address of x, *p = 1 can become x = 1.
    if (p->code != IC_ADDRESS && p->code != IC_NOP && (p->z.flags & (OP_VAR | DREFOBJ)) == (OP_VAR | DREFOBJ) &&
        p->z.v && !volatile_type(p->z.v) && !operand_is_volatile(&p->z) && !(access_type(p, 2) & Q_VOLATILE))
      result |= result_bits(propagate(p, &p->z, false, global, current));
    if (debug_mask & 4096) print_rd(stdout, current);
    update_current(current, p);
    if (debug_mask & 4096) print_IC(stdout, p);
    if (p == block->end) break;
  }
  myfree(current);
  return result;
}

namespace {

// Needs a plain constant in q1, and in q2 as well unless that operand is absent, which zero flags
// indicate.
bool foldable(const IC *p) {
  if (p->code == IC_TEST || p->code == IC_COMPARE) return false;
  if (!is_plain_constant(p->q1)) return false;
  return !p->q2.flags || is_plain_constant(p->q2);
}

bool fold_block(flowgraph *block) {
  bool folded = false;
  if (!block->start) return false;
  for (IC *p = block->start;; p = p->next) {
    if (foldable(p) && fold_ic(p)) folded = true;
    if (p == block->end) break;
  }
  return folded;
}

}  // namespace

// Definitions are numbered first, because the sets used by every later step are indexed by those
// numbers, and they are released only after the last block. The returned bits combine those of
// propagate_block, with bit 0 also set by a fold.
uint32_t constant_propagation_pass(flowgraph *graph, int64_t mask) {
  num_defs();
  if (tracing()) {
    std::printf("trying constant propagation\n");
    print_flowgraph(graph);
  }
  bool global = (mask & OPT_GLOBAL) && !(disable_mask & 4);
  if (global) reaching_defs(graph);
  uint32_t changes = 0;
  for (flowgraph *b = graph; b; b = b->fallthrough) {
    bool folded;
    // A fold can expose a new constant to later reads, so the block is propagated again after each
    // successful fold. The loop ends once propagation replaces nothing or folding achieves
    // nothing.
    do {
      uint32_t r = propagate_block(b, global);
      changes |= r;
      if (!r) break;
      folded = fold_block(b);
      if (folded) changes |= 1;
    } while (folded);
  }
  if (tracing()) print_flowgraph(graph);
  free_defs();
  return changes;
}
