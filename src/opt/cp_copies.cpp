// Copies of the function being optimized: their numbering (identical
// copies share a number), the copies that mention each variable, the
// available-copy data flow over the blocks and the print of a copy set.
#include <algorithm>
#include <functional>
#include <initializer_list>
#include <cstdio>
#include <cstring>
#include <vector>

#include "main/diag.h"
#include "main/settings.h"
#include "opt/av.h"
#include "opt/cp.h"
#include "supp/ic.h"
#include "supp/memory.h"
#include "supp/types.h"

// Numbers the copy instructions of a function and works out which of them still hold at the start
// and end of each block. num_copies walks the IC list, gives equal copies one number in copyindex,
// and records for each variable bit the copies that depend on it. copies_changed_by uses those
// records to turn an IC's change list into the set of copies it ends, and available_copies builds
// the block sets from that and iterates until they settle. These steps share cp_state, so
// num_copies must run first, and a set built under one numbering means nothing under the next.
cp_state_t cp_state;

namespace {

bool tracing() { return debug_mask & 1024; }

// The target must be a variable or a dereference of one, while the source may also be an address:
// VARADR is tested on z alone.
bool is_copy(const IC *p) {
  if (p->code != IC_MOVE) return false;
  if (!(p->q1.flags & OP_VAR) || !p->q1.v) return false;
  return (p->z.flags & (OP_VAR | VARADR)) == OP_VAR && p->z.v;
}

bvtype *new_cset() {
  auto *s = static_cast<bvtype *>(mymalloc(cp_state.csize));
  std::memset(s, 0, cp_state.csize);
  return s;
}

int compare_ints(int64_t a, int64_t b) { return a < b ? -1 : a > b ? 1 : 0; }

int compare_operands(const operand &a, const operand &b) {
  // Copies that differ just in OP_SCRATCH share a number. Past this line the other flags agree, so
  // testing a's flags covers b as well.
  if (int c = compare_ints(a.flags & ~OP_SCRATCH, b.flags & ~OP_SCRATCH)) return c;
  if ((a.flags & DREFOBJ)) {
    if (int c = compare_ints(a.dtyp, b.dtyp)) return c;
  }
  if (a.flags & OP_REG) {
    if (int c = compare_ints(a.reg, b.reg)) return c;
  }
  if (a.flags & OP_VAR) {
    if (a.v != b.v) {
      int c = compare_ints(variable_index(a.v), variable_index(b.v));
      // Distinct variables with equal indexes are ordered by address; a 0 here would merge copies
      // of different variables.
      return c ? c : (std::less<const var_desc *>()(a.v, b.v) ? -1 : 1);
    }
    return compare_ints(a.val.vmax, b.val.vmax);
  }
  return 0;
}

int compare_copies(const IC *a, const IC *b) {
  if (int c = compare_ints(a->typf, b->typf)) return c;
  // For a move, q2 holds the size copied, so x = y over 2 bytes and over 4 bytes get separate
  // numbers.
  if (int c = compare_ints(a->q2.val.vmax, b->q2.val.vmax)) return c;
  if (int c = compare_operands(a->q1, b->q1)) return c;
  return compare_operands(a->z, b->z);
}

// Identical copies get one number, in the order of their first occurrence.
void number_copies() {
  std::vector<IC *> copies;
  for (IC *p = first_ic; p; p = p->next) {
    p->copyindex = -1;
    if (is_copy(p)) copies.push_back(p);
  }
  if (tracing()) std::printf("numerating copies loop1\n");
  if (debug_mask & (1024 | 16384))
    std::printf("ccount=%lu, csize=%lu\n", static_cast<unsigned long>(copies.size()),
                static_cast<unsigned long>(bvsize(copies.size())));
  if (tracing()) std::printf("num_copies loop2\nsorting copies\n");
  std::vector<IC *> sorted = copies;
  std::stable_sort(sorted.begin(), sorted.end(), [](const IC *a, const IC *b) { return compare_copies(a, b) < 0; });
  if (tracing()) std::printf("renumbering copies\nnum_copies loop3\n");
  // Equal copies are neighbours after sorting, and the stable sort keeps them in list order, so a
  // leader is the first occurrence of its group.
  std::vector<IC *> leader(sorted.size());
  for (size_t i = 0; i < sorted.size(); i++)
    leader[i] = (i && compare_copies(sorted[i - 1], sorted[i]) == 0) ? leader[i - 1] : sorted[i];
  int next = 0;
  for (IC *p : copies) {  // list order: the first of each group numbers it
    size_t k = size_t(std::lower_bound(sorted.begin(), sorted.end(), p,
                                       [](const IC *a, const IC *b) { return compare_copies(a, b) < 0; }) -
                      sorted.begin());
    IC *first = leader[k];
    // For the list x=y, u=v, x=y the numbers become 0, 1, 0, and clist[0] ends up as the third IC.
    if (first->copyindex < 0) first->copyindex = next++;
    p->copyindex = first->copyindex;
  }
  if (tracing()) std::printf("re-sorting copies\n");
  cp_state.ccount = next;
  cp_state.csize = bvsize(size_t(next));
  // With no copies the sets still get one word, so later allocations and set operations have a
  // nonzero size.
  if (!cp_state.csize) cp_state.csize = sizeof(bvtype);
  cp_state.clist = static_cast<IC **>(mymalloc((size_t(next) + 1) * sizeof(IC *)));
  for (IC *p : copies) cp_state.clist[p->copyindex] = p;  // the last in list order
}

void mention(int bit, int c) {
  if (bit < 0) return;
  if (bit >= cp_state.var_count) ierror(0);
  bvset(cp_state.var_copies[bit], size_t(c));
}

// A copy mentions its variables; a dereference also mentions its pointer.
void mention_operand(const operand &o, int c) {
  mention(entry_bit(o.v, o.flags & DREFOBJ), c);
  if (o.flags & DREFOBJ) mention(entry_bit(o.v, 0), c);
}

// A store through a pointer may write any object its change list names: a
// later write of one of them (a global, an address-taken variable) changes
// what the pointer reads, so it ends the copy as well.
void mention_reached_objects(const IC *p, int c) {
  for (int i = 0; i < p->change_cnt; i++) mention(entry_bit(p->change_list[i].v, p->change_list[i].flags), c);
}

void fill_variable_sets() {
  size_t vars = size_t(cp_state.var_count);
  cp_state.var_copies = static_cast<bvtype **>(mymalloc((vars ? vars : 1) * sizeof(bvtype *)));
  for (size_t i = 0; i < vars; i++) cp_state.var_copies[i] = new_cset();
  for (int c = 0; c < cp_state.ccount; c++) {
    const IC *p = cp_state.clist[c];
    if (variable_index(p->q1.v) < 0 || variable_index(p->z.v) < 0) {
      if (variable_index(p->q1.v) < 0) std::printf("n=%d\n", c);
      ierror(0);
    }
    mention_operand(p->q1, c);
    mention_operand(p->z, c);
    if (p->z.flags & DREFOBJ) mention_reached_objects(p, c);
  }
}

}  // namespace

void num_copies() {
  free_copies();
  // This must follow free_copies, which needs the old count to release the old sets and then
  // resets the whole state.
  cp_state.var_count = av_state.var_count;
  number_copies();
  if (tracing()) std::printf("numerating copies loop4\n");
  fill_variable_sets();
  if (debug_mask & 2048) {
    std::printf("copy instructions:\n");
    for (int c = 0; c < cp_state.ccount; c++) {
      std::printf("%3d: ", c);
      print_IC(stdout, cp_state.clist[c]);
    }
  }
  if (debug_mask & 16384)
    std::printf("num_cp heapsize=%lu\n",
                static_cast<unsigned long>(size_t(cp_state.var_count) * cp_state.csize + size_t(cp_state.ccount) * sizeof(IC *)));
}

void free_copies() {
  if (cp_state.var_copies)
    for (int i = 0; i < cp_state.var_count; i++) myfree(cp_state.var_copies[i]);
  myfree(cp_state.var_copies);
  myfree(cp_state.clist);
  // Clearing the pointers keeps a repeated call from releasing the same tables twice.
  cp_state = cp_state_t{};
}

void print_cp(FILE *f, const bvtype *set) {
  if (!set) {
    std::fprintf(f, "available copies not available\n");
    return;
  }
  for (int c = 0; c < cp_state.ccount; c++) {
    if (!bvtest(set, size_t(c))) continue;
    std::fprintf(f, "%3d: ", c);
    print_IC(f, cp_state.clist[c]);
  }
}

// The copies that an IC's writes invalidate.
void copies_changed_by(const IC *p, bvtype *out) {
  for (int k = 0; k < p->change_cnt; k++) {
    int b = entry_bit(p->change_list[k].v, p->change_list[k].flags);
    // A bit outside the tables has no copies recorded, so it is skipped here, whereas mention
    // treats a bit that is too high as an internal error.
    if (b >= 0 && b < cp_state.var_count) bvunite(out, cp_state.var_copies[b], cp_state.csize);
    // A new pointer value changes what its dereference stands for.
    if (!(p->change_list[k].flags & DREFOBJ)) {
      int o = entry_bit(p->change_list[k].v, DREFOBJ);
      if (o >= 0 && o < cp_state.var_count) bvunite(out, cp_state.var_copies[o], cp_state.csize);
    }
  }
}

namespace {

// Walks the block backwards, so cp_kill already holds what later ICs end. In "x=y; y=1" the write
// of y kills the copy before it is reached, so it is not generated; in "y=1; x=y" it is generated
// first and the earlier write cannot kill it.
void block_gen_and_kill(flowgraph *b, bvtype *work) {
  for (bvtype **s : {&b->cp_gen, &b->cp_kill, &b->cp_in, &b->cp_out}) myfree(*s);
  b->cp_gen = new_cset();
  b->cp_kill = new_cset();
  b->cp_in = new_cset();
  b->cp_out = new_cset();
  if (!b->start) return;
  for (IC *p = b->end;; p = p->prev) {
    if (!p) ierror(0);
    if (p->copyindex >= 0 && p->copyindex < cp_state.ccount && !bvtest(b->cp_kill, size_t(p->copyindex)))
      bvset(b->cp_gen, size_t(p->copyindex));
    std::memset(work, 0, cp_state.csize);
    copies_changed_by(p, work);
    // A copy writes its own target and so appears in its own change set. Entering it in cp_gen
    // first and subtracting that here keeps it out of cp_kill, and keeps the two sets disjoint.
    bvdiff(work, b->cp_gen, cp_state.csize);
    bvunite(b->cp_kill, work, cp_state.csize);
    if (p == b->start) break;
  }
}

// The predecessor list can hold a block that merely precedes b; one ending in an unconditional
// branch elsewhere passes nothing on.
bool flows_into(const flowgraph *pred, const flowgraph *b) {
  if (pred->branch_target == b) return true;
  return !(pred->end && pred->end->code == IC_BRA);
}

}  // namespace

void available_copies(flowgraph *graph) {
  if (tracing()) std::printf("analysing available copies\n");
  bvtype *work = new_cset();
  size_t heap = cp_state.csize;
  for (flowgraph *b = graph; b; b = b->fallthrough) {
    block_gen_and_kill(b, work);
    heap += 4 * cp_state.csize;
    if (b == graph) {
      // Nothing is available on entry to the function, so the first block's result is final and
      // the loop below starts at the second.
      std::memcpy(b->cp_out, b->cp_gen, cp_state.csize);
    } else {
      // Starting from everything not killed lets a loop head ignore a back edge not yet computed;
      // starting empty would lose copies that survive the loop. The sets then only shrink, so the
      // iteration ends. Bits past ccount may stay set.
      std::memset(b->cp_out, 0xff, cp_state.csize);
      bvdiff(b->cp_out, b->cp_kill, cp_state.csize);
    }
  }
  if (tracing()) std::printf("pass:");
  bool changed = true;
  for (int cycle = 1; changed; cycle++) {
    if (tracing()) std::printf(" %d", cycle);
    changed = false;
    for (flowgraph *b = graph ? graph->fallthrough : nullptr; b; b = b->fallthrough) {
      bool first = true;
      for (flowlist *l = b->predecessors; l; l = l->next) {
        if (!l->graph) ierror(0);
        if (!flows_into(l->graph, b)) continue;
        if (first) std::memcpy(b->cp_in, l->graph->cp_out, cp_state.csize);
        else bvintersect(b->cp_in, l->graph->cp_out, cp_state.csize);
        first = false;
      }
      std::memcpy(work, b->cp_in, cp_state.csize);
      bvdiff(work, b->cp_kill, cp_state.csize);
      bvunite(work, b->cp_gen, cp_state.csize);
      // bvcmp is nonzero for equal sets, so this branch runs when the block's output changed and
      // another pass is needed.
      if (!bvcmp(work, b->cp_out, cp_state.csize)) {
        std::memcpy(b->cp_out, work, cp_state.csize);
        changed = true;
      }
    }
  }
  if (tracing()) std::printf("\n");
  myfree(work);
  if (debug_mask & 16384) std::printf("available copies heapsize=%lu\n", static_cast<unsigned long>(heap));
}
