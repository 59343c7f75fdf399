// Liveness of variables per block and the deletion of assignments whose
// value is never read, with the post-increment reordering that makes more of
// them dead.
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "main/diag.h"
#include "main/settings.h"
#include "opt/av.h"
#include "supp/ic.h"
#include "supp/memory.h"
#include "supp/types.h"

namespace {

// Works out which variables and pointed-to objects are still needed at each block's edges, then
// removes assignments whose result nothing needs. active_vars must run first under the current
// numbering: it builds the gen and kill sets of each block and repeats the data flow until the
// entry sets settle. dead_assignments then walks each block backwards from its exit set, keeping a
// running live set that decides each deletion. On the same walk, a copy followed by a constant
// step is rearranged so that the copy disappears. Both halves read the change and use lists of the
// ICs, so these must be up to date.
constexpr int MSG_DEAD_ASSIGNMENT = 170;

bool tracing() { return debug_mask & 1024; }

bvtype *new_set() {
  // With no variables numbered set_size is 0; one bvtype is still allocated, so the pointer is
  // usable.
  auto *s = static_cast<bvtype *>(mymalloc(av_state.set_size ? av_state.set_size : sizeof(bvtype)));
  std::memset(s, 0, av_state.set_size ? av_state.set_size : sizeof(bvtype));
  return s;
}

void copy_set(bvtype *to, const bvtype *from) { std::memcpy(to, from, av_state.set_size); }

// The objects occupy the last dref_count indices: with var_count 10 and dref_count 3, pointer 1
// has its object at 1 + 10 - 3 = 8.
int object_bit(int pointer_index) { return pointer_index + av_state.var_count - av_state.dref_count; }

// A bit that must lie inside the sets; -1 (a variable created after the
// numbering) passes through and is never killed or deleted.
int checked(int bit, const IC *p) {
  if (bit >= av_state.var_count) {
    std::printf("i=%d\n", bit);
    print_IC(stdout, p);
    ierror(0);
  }
  return bit;
}

// Bytes that p writes. Moves, pushes, calls and pops carry the size in q2; for the others it
// follows from the type code, and a code above MAX_TYPE gives 0.
int64_t ic_size(const IC *p) {
  if (p->code == IC_MOVE || p->code == IC_PUSH || p->code == IC_CALL || p->code == IC_POP) return p->q2.val.vmax;
  // The pointer operations and address-of write a pointer of the second type.
  bool pointer_result = p->code == IC_ADDI2P || p->code == IC_SUBIFP || p->code == IC_ADDRESS;
  int c = type_code_of(pointer_result ? p->typf2 : p->typf);
  return c <= MAX_TYPE ? sizetab[c] : 0;
}

// A write that does not replace the whole variable leaves its old value live.
bool partial_write(const IC *p) {
  const var_desc *v = p->z.v;
  if (!v->vtyp) return true;
  if (p->z.val.vmax != 0) return true;
  // A scalar counts as replaced when the write is at least as wide: 2 bytes into a 4-byte variable
  // are partial, 4 are not. Aggregates need the exact size.
  if (is_scalar_code(type_code_of(v->vtyp->flags))) return ic_size(p) < type_size(v->vtyp);
  return ic_size(p) != type_size(v->vtyp);
}

bool reads_target(const IC *p) {
  return (p->q1.flags && same_operand(&p->q1, &p->z)) || (p->q2.flags && same_operand(&p->q2, &p->z));
}

// The plain source that is also the target (the second operand wins), or -1.
int self_source(const IC *p) {
  if (p->q2.flags && p->z.flags && same_operand(&p->q2, &p->z) && is_plain_var(p->q2)) return variable_index(p->q2.v);
  if (p->q1.flags && p->z.flags && same_operand(&p->q1, &p->z) && is_plain_var(p->q1)) return variable_index(p->q1.v);
  return -1;
}

// Walks the block forwards, so the first event for a bit decides: a use before any full write goes
// to av_gen, a full write before any use to av_kill. The two sets never share a bit.
void block_gen_kill(flowgraph *b) {
  b->av_gen = new_set();
  b->av_kill = new_set();
  b->av_in = new_set();
  b->av_out = new_set();
  if (!b->start) return;
  for (IC *p = b->start;; p = p->next) {
    // For x = x + 1 the read of x is not counted as a use, so a variable that only feeds its own
    // update does not stay live because of it. Such an IC does not kill x either.
    int d = self_source(p);
    for (int i = 0; i < p->use_cnt; i++) {
      int bit = entry_bit(p->use_list[i].v, p->use_list[i].flags);
      if (bit < 0 || bit == d || bit >= av_state.var_count || bvtest(b->av_kill, size_t(bit))) continue;
      bvset(b->av_gen, size_t(bit));
    }
    if (is_plain_var(p->z) && !reads_target(p) && !partial_write(p) && variable_index(p->z.v) >= 0) {
      int bit = checked(variable_index(p->z.v), p);
      if (!bvtest(b->av_gen, size_t(bit))) bvset(b->av_kill, size_t(bit));
      // Once the pointer is overwritten, its object bit names another object. The old object may
      // still be read some other way, so it counts as needed before this point.
      if (bit < av_state.dref_count && !bvtest(b->av_kill, size_t(object_bit(bit))))
        bvset(b->av_gen, size_t(object_bit(bit)));
    } else if (is_dref_var(p->z) && !reads_target(p) && !(p->z.v->flags & V_OTHER_TYPE_DREF) &&
               entry_bit(p->z.v, DREFOBJ) >= 0) {
      int bit = checked(entry_bit(p->z.v, DREFOBJ), p);
      if (!bvtest(b->av_gen, size_t(bit))) bvset(b->av_kill, size_t(bit));
    }
    if (p == b->end || !p->next) break;
  }
}

// One pass of in = (out - kill) + gen, where out joins the entry sets of the successors. The entry
// sets start empty and only grow, so repeated passes come to an end.
bool iterate_once(flowgraph *graph, bvtype *work) {
  bool changed = false;
  for (flowgraph *b = graph; b; b = b->fallthrough) {
    std::memset(b->av_out, 0, av_state.set_size);
    if (b->branch_target) bvunite(b->av_out, b->branch_target->av_in, av_state.set_size);
    if (b->fallthrough && !flow_detail::ends_with_bra(b)) bvunite(b->av_out, b->fallthrough->av_in, av_state.set_size);
    // After the last block, globals and statics can still be read, so their final values count as
    // live.
    if (!b->fallthrough) {
      bvunite(b->av_out, av_state.global_set, av_state.set_size);
      bvunite(b->av_out, av_state.static_set, av_state.set_size);
    }
    copy_set(work, b->av_out);
    bvdiff(work, b->av_kill, av_state.set_size);
    bvunite(work, b->av_gen, av_state.set_size);
    // bvcmp is true for equal sets; only a difference asks for another pass.
    if (!bvcmp(work, b->av_in, av_state.set_size)) {
      copy_set(b->av_in, work);
      changed = true;
    }
  }
  return changed;
}

}  // namespace

void active_vars(flowgraph *graph) {
  if (tracing()) std::printf("analysing active variables\nactive_vars(): loop1\n");
  size_t blocks = 0;
  for (flowgraph *b = graph; b; b = b->fallthrough, blocks++) {
    bvtype *old[] = {b->av_in, b->av_out, b->av_gen, b->av_kill};
    for (bvtype *s : old) myfree(s);
    block_gen_kill(b);
  }
  if (tracing()) std::printf("active_vars(): loop2\npass: ");
  bvtype *work = new_set();
  for (int cycle = 1;; cycle++) {
    if (tracing()) std::printf(" %d", cycle);
    if (!iterate_once(graph, work)) break;
  }
  if (tracing()) std::printf("\n");
  myfree(work);
  // Four sets per block plus the work set: 3 blocks with 8-byte sets give 13 * 8 = 104.
  if (debug_mask & 16384)
    std::printf("av heapsize=%lu\n", static_cast<unsigned long>((4 * blocks + 1) * av_state.set_size));
}

// ---- dead assignments ---------------------------------------------------------------

namespace {

// Reports only targets with a name, and no plain moves. diag_pos points at the IC just for the one
// message.
void report_dead(const IC *p) {
  const var_desc *v = p->z.v;
  if (!v->identifier || !*v->identifier || p->code == IC_MOVE) return;
  diag_pos.have_ic = true;
  diag_pos.ic_line = p->line;
  diag_pos.ic_file = p->file;
  error(MSG_DEAD_ASSIGNMENT, (p->z.flags & DREFOBJ) ? "*" : "", v->identifier);
  diag_pos.have_ic = false;
}

// The bit of the target if it is a variable or an object reached through one.
int target_bit(const IC *p) {
  if (is_plain_var(p->z)) return checked(variable_index(p->z.v), p);
  if (is_dref_var(p->z)) return checked(entry_bit(p->z.v, DREFOBJ), p);
  return -1;
}

// A store through a pointer writes an object that a plain read of the
// variable pointed to does not name: it stays while anything it may change
// is live.
bool changes_live(const IC *p, const bvtype *live) {
  for (int i = 0; i < p->change_cnt; i++) {
    int bit = entry_bit(p->change_list[i].v, p->change_list[i].flags);
    if (bit >= 0 && bit < av_state.var_count && bvtest(live, size_t(bit))) return true;
  }
  return false;
}

// live must describe the point right after p. A target without a number and a volatile access are
// kept, and bit 1 of disable_mask turns all deletions off.
bool is_dead(const IC *p, const bvtype *live) {
  if (disable_mask & 1) return false;
  int bit = target_bit(p);
  if (bit < 0 || bvtest(live, size_t(bit)) || ic_is_volatile(p)) return false;
  return !(is_dref_var(p->z) && changes_live(p, live));
}

void update_uses(const IC *p, bvtype *live) {
  for (int i = 0; i < p->use_cnt; i++) {
    int bit = entry_bit(p->use_list[i].v, p->use_list[i].flags);
    if (bit >= 0) bvset(live, size_t(checked(bit, p)));
  }
}

// Moves the live set from after p to before it. The target is cleared before the uses are added,
// because p reads before it writes: in x = x + y, x must end up live.
void update_live(const IC *p, bvtype *live) {
  if (is_plain_var(p->z)) {
    int bit = checked(variable_index(p->z.v), p);
    if (bit < 0) return update_uses(p, live);
    bool whole = p->z.v->vtyp && is_scalar_code(type_code_of(p->z.v->vtyp->flags)) && p->z.val.vmax == 0;
    whole = whole || (p->code == IC_MOVE && !partial_write(p));
    if (whole) bvclear(live, size_t(bit));
    if (bit < av_state.dref_count) bvset(live, size_t(object_bit(bit)));
  } else if (is_dref_var(p->z)) {
    int bit = checked(entry_bit(p->z.v, DREFOBJ), p);
    if (bit >= 0 && !(p->z.v->flags & V_OTHER_TYPE_DREF)) bvclear(live, size_t(bit));
  }
  update_uses(p, live);
}

// ---- post-increment reordering --------------------------------------------------------
//   t = x;  x = x op c;  ... t ...   becomes   ... x ...;  x = x op c

bool local_unaliased(const var_desc *v) {
  // No pointer can reach such a variable, so checking the operands of the three ICs is enough to
  // know who touches it.
  return (v->storage_class == SC_AUTO || v->storage_class == SC_REGISTER) && v->nesting != 0 &&
         !(v->flags & V_ADDRESS_TAKEN) && !(v->vtyp && (v->vtyp->flags & Q_VOLATILE));
}

bool names_var(const operand &o, const var_desc *v) { return (o.flags & OP_VAR) && o.v == v; }

bool is_step(const IC *m) {
  return (m->code == IC_ADD || m->code == IC_SUB) && is_plain_var(m->z) && m->q1.flags &&
         same_operand(&m->q1, &m->z) && (m->q2.flags & (OP_CONST | DREFOBJ)) == OP_CONST;
}

bool fits_pattern(const IC *p, const IC *m2, const IC *m1, const operand &o, const flowgraph *b) {
  // Both tests are needed for m1 and m2 to lie in the same block as p.
  if (!m2 || !m1 || p == b->start || m2 == b->start) return false;
  if (m1->code != IC_MOVE || !is_plain_var(m1->z) || !is_plain_var(m1->q1) || !is_step(m2)) return false;
  var_desc *t = m1->z.v, *x = m1->q1.v;
  if (x != m2->z.v || t == x || m1->q1.val.vmax != 0 || m1->z.val.vmax != 0 || m2->z.val.vmax != 0) return false;
  if (m1->typf != m2->typf || !local_unaliased(x) || !local_unaliased(t)) return false;
  if (!(o.flags & OP_VAR) || o.v != t || (o.flags & VARADR) || o.val.vmax != 0) return false;
  if (p->code == IC_CALL || ic_is_volatile(p)) return false;
  int refs_t = 0;
  for (const operand *q : {&p->q1, &p->q2, &p->z}) {
    // p would see x before the step instead of after it, so it may not name x itself.
    if (names_var(*q, x)) return false;
    if (names_var(*q, t)) refs_t++;
  }
  // Only one operand is redirected; a second mention of t would lose its value when the copy goes.
  return refs_t == 1;
}

// Keeps the use list in step with the changed operand, since update_live reads that list for p
// right afterwards.
void retarget_uses(IC *p, var_desc *from, var_desc *to) {
  for (int i = 0; i < p->use_cnt; i++)
    if (p->use_list[i].v == from) p->use_list[i].v = to;
}

void trace_three(const char *text, const IC *a, const IC *b, const IC *c) {
  std::printf("%s", text);
  print_IC(stdout, a);
  print_IC(stdout, b);
  print_IC(stdout, c);
}

// Tries the reordering for one operand; returns true when done.
bool reorder_post_op(flowgraph *b, IC *p, operand &o, const char *text, const bvtype *live) {
  if (!(o.flags & OP_VAR) || !o.v) return false;
  int tbit = variable_index(o.v);
  // live holds what is needed after p. If t is read later, the copy has to stay.
  if (tbit < 0 || bvtest(live, size_t(tbit))) return false;
  IC *m2 = p->prev, *m1 = m2 ? m2->prev : nullptr;
  if (!fits_pattern(p, m2, m1, o, b)) return false;
  if (&o == &p->z && !(o.flags & DREFOBJ)) return false;  // would redirect a write
  var_desc *x = m1->q1.v;
  if (tracing()) {
    trace_three(text, m1, m2, p);
    std::printf("--\n");
  }
  var_desc *t = o.v;
  o.v = x;
  // The register state belongs to the variable, so it is taken from x as the copy named it.
  o.flags = (o.flags & ~(OP_SCRATCH | OP_REG)) | (m1->q1.flags & OP_REG);
  o.reg = m1->q1.reg;
  retarget_uses(p, t, x);
  // m2 moves after p; m1 goes.
  flow_detail::unlink_from_list(m2);
  // The step now follows p, so it becomes the block's end if p was; likewise last_ic when p closed
  // the whole list.
  if (b->end == p) b->end = m2;
  m2->prev = p;
  m2->next = p->next;
  if (p->next) p->next->prev = m2;
  else last_ic = m2;
  p->next = m2;
  // p was the last reader of t and now reads x, so nothing needs the copy.
  remove_IC_from_block(b, m1);
  return true;
}

void try_reordering(flowgraph *b, IC *p, bvtype *live) {
  if (p->code == IC_TEST || p->code == IC_COMPARE || p->code == IC_SETRETURN) return;
  bool done = reorder_post_op(b, p, p->q1, "reorder post-op(q1):\n", live) ||
              reorder_post_op(b, p, p->q2, "reorder post-op(q2):\n", live) ||
              reorder_post_op(b, p, p->z, "reorder post-op(z):\n", live);
  if (!done) return;
  // The moved step reads x after p.
  int xbit = variable_index(p->next->z.v);
  // The walk has already passed the step's new place and will not visit it, so its read of x is
  // entered here.
  if (xbit >= 0) bvset(live, size_t(xbit));
}

void trace_dead(const IC *p) {
  std::printf("dead assignment deleted:\n");
  print_IC(stdout, p);
}

bool walk_block(flowgraph *b, bvtype *live) {
  bool changed = false;
  IC *p = b->end;
  while (p) {
    bool first = p == b->start;
    // Fetched before p is removed.
    IC *prev = first ? nullptr : p->prev;
    if (is_dead(p, live)) {
      if (tracing()) trace_dead(p);
      report_dead(p);
      remove_IC_from_block(b, p);
      changed = true;
      p = prev;
      // Skipping update_live keeps the operands of the deleted IC from becoming live. With c dead,
      // c = a goes, and then a = b can go in the same walk.
      continue;
    }
    try_reordering(b, p, live);
    update_live(p, live);
    // Read again because a reordering changes what precedes p, and may change the block's start.
    prev = p == b->start ? nullptr : p->prev;
    p = prev;
  }
  return changed;
}

}  // namespace

// Returns 1 if something was deleted; a reordering alone does not count. av_out is not recomputed
// here, so an assignment in another block that fed only a deleted one needs a new run of
// active_vars before it can go.
int dead_assignments(flowgraph *graph) {
  if (tracing()) std::printf("searching for dead assignments\n");
  bvtype *live = new_set();
  int result = 0;
  for (flowgraph *b = graph; b; b = b->fallthrough) {
    if (!b->start || !b->av_out) continue;
    // Works on a copy, so the block's own exit set stays as computed.
    copy_set(live, b->av_out);
    if (walk_block(b, live)) result = 1;
  }
  myfree(live);
  return result;
}
