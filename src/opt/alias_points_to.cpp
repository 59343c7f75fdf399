// Points-to sets per block: what every pointer (and every object reached
// through a pointer) may point to at the block's start, the transfer
// function of each IC, the target lists of calls through pointers and the
// printer of the sets.
#include <cstdio>
#include <cstring>
#include <vector>

#include "main/diag.h"
#include "main/settings.h"
#include "opt/alias.h"
#include "opt/av.h"
#include "supp/ic.h"
#include "supp/memory.h"
#include "supp/types.h"

using alias_detail::points_to_sets;

namespace {

constexpr int MAX_CYCLES = 50;   // the sets grow monotonically; this is a guard only
// Every block keeps a set for each variable, of a bit for each variable: a
// function with thousands of variables and blocks (a long chain of comparisons)
// would need gigabytes, and the optimizer runs the analysis again and again.
// Beyond these sizes (the sets of one walk if all were known, and the bytes
// allocated in all walks) the aliasing stays conservative; real functions stay
// far below both.
constexpr size_t MAX_WALK_BYTES = size_t(64) << 20;
constexpr size_t MAX_HEAP_BYTES = size_t(256) << 20;

bool sets_too_large(const flowgraph *graph) {
  size_t blocks = 0;
  for (const flowgraph *b = graph; b; b = b->fallthrough) blocks++;
  size_t per_block = 2 * size_t(av_state.var_count) * size_t(av_state.set_size);
  return per_block && blocks > MAX_WALK_BYTES / per_block;
}

bool tracing() { return debug_mask & 1024; }

// What a block keeps: the sets at its start and at its end.
struct block_sets {
  // Both collections own their sets. walk_block recomputes `in` at each visit and compares its new
  // result with the old `out`. has_out tells a block that has not been walked yet from one whose
  // exit sets are all unknown.
  points_to_sets in, out;
  bool has_out = false;
};

// Sum of the bytes requested by new_set during one analysis. Freed sets are not subtracted and the
// pointer arrays are not counted, so this is neither a peak nor a current size.
size_t heap_bytes = 0;

bvtype *new_set() {
  // A set_size of 0 still requests one bvtype, so the allocation is never zero bytes long. The
  // result is the empty set, which is a known answer, while nullptr stands for "may point
  // anywhere".
  size_t bytes = av_state.set_size ? av_state.set_size : sizeof(bvtype);
  auto *s = static_cast<bvtype *>(mymalloc(bytes));
  std::memset(s, 0, bytes);
  heap_bytes += bytes;
  return s;
}

bvtype *copy_of(const bvtype *s) {
  if (!s) return nullptr;
  bvtype *c = new_set();
  std::memcpy(c, s, av_state.set_size);
  return c;
}

void clear_sets(points_to_sets &p) {
  for (size_t i = 0; i < p.count; i++) myfree(p.sets[i]);
  myfree(p.sets);
  // Resetting the count and the pointer lets the same struct be cleared or filled again without
  // freeing its sets twice.
  p = points_to_sets{};
}

void make_sets(points_to_sets &p) {
  // The old contents are freed first, so `p` must already be initialised. Afterwards each entry is
  // nullptr, which means that nothing is known about any variable.
  clear_sets(p);
  p.count = size_t(av_state.var_count);
  size_t n = p.count ? p.count : 1;
  p.sets = static_cast<bvtype **>(mymalloc(n * sizeof(bvtype *)));
  for (size_t i = 0; i < n; i++) p.sets[i] = nullptr;
}

void copy_sets(points_to_sets &to, const points_to_sets &from) {
  // `to` and `from` must be different objects, because make_sets frees the contents of `to` before
  // the copying starts.
  make_sets(to);
  for (size_t i = 0; i < to.count; i++) to.sets[i] = copy_of(from.sets[i]);
}

bool same_sets(const points_to_sets &a, const points_to_sets &b) {
  if (a.count != b.count) return false;
  for (size_t i = 0; i < a.count; i++) {
    // Unknown against known counts as a difference even if the known set is empty. On the next
    // line a true result of bvcmp means equal sets, the reverse of memcmp.
    if (!a.sets[i] != !b.sets[i]) return false;
    if (a.sets[i] && !bvcmp(a.sets[i], b.sets[i], av_state.set_size)) return false;
  }
  return true;
}

// into |= from (an unknown set makes the result unknown).
void unite_sets(points_to_sets &into, const points_to_sets &from) {
  for (size_t i = 0; i < into.count; i++) {
    if (!into.sets[i]) continue;
    // Unknown absorbs everything: {a} united with {b} gives {a, b}, but {a} united with nullptr
    // gives nullptr. `from` needs at least into.count entries.
    if (!from.sets[i]) {
      myfree(into.sets[i]);
      into.sets[i] = nullptr;
      continue;
    }
    bvunite(into.sets[i], from.sets[i], av_state.set_size);
  }
}

// ---- operations on the working sets -------------------------------------------------------

int object_of(int pointer) { return pointer + av_state.var_count - av_state.dref_count; }

void make_unknown(points_to_sets &w, int i) {
  if (i < 0 || size_t(i) >= w.count) return;
  myfree(w.sets[i]);
  w.sets[i] = nullptr;
  // A pointer that may point anywhere also makes the contents of its object unknown. With
  // var_count 7 and dref_count 2, index 1 clears sets 1 and 1 + 7 - 2 = 6, while index 6 clears
  // just itself.
  if (i < av_state.dref_count) {
    myfree(w.sets[object_of(i)]);
    w.sets[object_of(i)] = nullptr;
  }
}

void make_unknown_object(points_to_sets &w, int o) {
  myfree(w.sets[o]);
  w.sets[o] = nullptr;
}

void set_exactly(points_to_sets &w, int i, int v) {
  // The cast turns a negative index into a huge value, so this one test covers both ends of the
  // range.
  if (size_t(i) >= w.count) ierror(0);
  // A negative `v` is an address without an index. No bit can express it, so the pointer becomes
  // unknown and not empty.
  if (v < 0) {
    make_unknown(w, i);
    return;
  }
  myfree(w.sets[i]);
  w.sets[i] = new_set();
  bvset(w.sets[i], size_t(v));
}

void set_empty(points_to_sets &w, int i) {
  myfree(w.sets[i]);
  w.sets[i] = new_set();
}

// A static or external constant object: what its initializer points to
// (false when it is no such object or an address is not numbered).
bool initializer_targets(const var_desc *v, bvtype *into) {
  if (v->storage_class != SC_STATIC && v->storage_class != SC_EXTERN) return false;
  if (!has_constant_initializer(v)) return false;
  for (var_desc *a : initializer_addresses(v)) {
    int i = variable_index(a);
    // One address without an index spoils the whole answer. Bits of earlier addresses may already
    // be in `into` by then, so after false its content is not a complete result.
    if (i < 0 || i >= av_state.var_count) return false;
    bvset(into, size_t(i));
  }
  return true;
}

// The targets of the objects a pointer's set names (nullptr: unknown).
bvtype *targets_of_objects(const points_to_sets &w, const bvtype *pointed, bool constants_only) {
  bvtype *result = new_set();
  int plain = av_state.var_count - av_state.dref_count;
  for (int v = 0; v < av_state.var_count; v++) {
    if (!bvtest(pointed, size_t(v))) continue;
    const var_desc *object = av_state.vilist[v];
    // The initializer is asked before the working sets, because the contents of a constant object
    // are the same at each point of the function.
    if (v < plain && initializer_targets(object, result)) continue;
    // One object with unknown contents makes the whole union unknown. An index at or above `plain`
    // is itself a pointer's object and is not followed further. With constants_only, any object
    // without a usable initializer ends the search.
    if (constants_only || v >= plain || !w.sets[v]) {
      myfree(result);
      return nullptr;
    }
    bvunite(result, w.sets[v], av_state.set_size);
  }
  return result;
}

void copy_set(points_to_sets &w, int i, int j) {
  // source_index passes -1 for operands it cannot describe, and the target then becomes unknown.
  if (j < 0 || size_t(j) >= w.count) {
    make_unknown(w, i);
    return;
  }
  bvtype *c = nullptr;
  int plain = av_state.var_count - av_state.dref_count;
  // A tracked set wins. Without one, a variable may still be answered by its constant initializer,
  // and a pointer's object by the initializers of what the pointer targets. With var_count 7 and
  // dref_count 2, source 6 is the object of pointer 6 - 5 = 1.
  if (w.sets[j]) {
    c = copy_of(w.sets[j]);
  } else if (j < plain) {
    c = new_set();
    if (!initializer_targets(av_state.vilist[j], c)) {
      myfree(c);
      c = nullptr;
    }
  } else if (j >= av_state.var_count - av_state.dref_count) {  // the object of pointer q
    int q = j - (av_state.var_count - av_state.dref_count);
    if (w.sets[q]) c = targets_of_objects(w, w.sets[q], true);
  }
  if (!c) {
    make_unknown(w, i);
    return;
  }
  // The old set is freed after the copy has been made, so i == j works.
  myfree(w.sets[i]);
  w.sets[i] = c;
}

// The object of pointer p holds what the objects p points to hold.
void refresh_object(points_to_sets &w, int p) {
  int o = object_of(p);
  // If p points to {a, b}, a holds {x} and b holds {y}, then the object of p holds {x, y}. If b is
  // unknown, the object becomes unknown too.
  bvtype *result = w.sets[p] ? targets_of_objects(w, w.sets[p], false) : nullptr;
  if (!result) {
    make_unknown(w, o);
    return;
  }
  myfree(w.sets[o]);
  w.sets[o] = result;
}

// ---- the transfer function ---------------------------------------------------------------

bool scalar_variable(const var_desc *v) { return v->vtyp && is_scalar_code(type_code_of(v->vtyp->flags)); }

// Index the target stands for, or -1.
int target_index(const IC *p) {
  // Only an assignment to a whole scalar at offset 0 can replace a set. Other targets give -1, and
  // transfer then handles them through the change list.
  if (is_plain_var(p->z) && p->z.val.vmax == 0 && scalar_variable(p->z.v)) return variable_index(p->z.v);
  if (is_dref_var(p->z)) return entry_bit(p->z.v, DREFOBJ);
  return -1;
}

bool constant_table(const var_desc *v) {
  return (v->storage_class == SC_STATIC || v->storage_class == SC_EXTERN) && has_constant_initializer(v);
}

// A part of a constant object stands for the whole (its initializer's addresses).
int source_index(const operand &o) {
  if (is_plain_var(o)) return o.val.vmax == 0 || constant_table(o.v) ? variable_index(o.v) : -1;
  if (is_dref_var(o)) return entry_bit(o.v, DREFOBJ);
  return -1;
}

bool address_constant(const operand &o) { return (o.flags & (OP_VAR | VARADR | DREFOBJ)) == (OP_VAR | VARADR) && o.v; }

// Step 2: returns whether the IC was handled for its target t.
bool assign_target(points_to_sets &w, const IC *p, int t) {
  // Returning false leaves `w` untouched, so transfer must make the target unknown through the
  // change list.
  const operand &s = p->q1;
  switch (p->code) {
    case IC_MOVE:
      // Three sources are told apart: an address gives exactly one target, a constant that names
      // no variable gives the empty set, and a variable or dereference passes on its own set.
      if (address_constant(s)) set_exactly(w, t, variable_index(s.v));
      else if (!(s.flags & (OP_VAR | DREFOBJ))) set_empty(w, t);
      else copy_set(w, t, source_index(s));
      return true;
    case IC_ADDRESS:
      if (!(s.flags & OP_VAR) || (s.flags & DREFOBJ)) return false;
      set_exactly(w, t, variable_index(s.v));
      return true;
    // Adding to or subtracting from a pointer stays within the same object in valid C, so the
    // result has the targets of the source whatever the offset is.
    case IC_ADDI2P: case IC_SUBIFP:
      if (address_constant(s)) set_exactly(w, t, variable_index(s.v));
      else copy_set(w, t, source_index(s));
      return true;
    default: return false;
  }
}

// A variable v changed: what the objects of pointers that may point to v
// hold is no longer known (except the object `kept` just assigned).
void forget_objects_holding(points_to_sets &w, int v, int kept) {
  for (int i = 0; i < av_state.dref_count; i++) {
    int o = object_of(i);
    if (o == kept) continue;
    // A pointer with an unknown set may point to v as well, so its object is forgotten too.
    if (!w.sets[i] || bvtest(w.sets[i], size_t(v))) make_unknown_object(w, o);
  }
}

void transfer(points_to_sets &w, const IC *p) {
  // Moving a pointer in place, as in p = p + 1, keeps its targets, so no set has to change.
  if ((p->code == IC_ADDI2P || p->code == IC_SUBIFP) && p->z.flags && same_operand(&p->q1, &p->z)) return;
  int t = target_index(p);
  bool handled = false;
  if (t >= 0) {
    // A restrict pointer keeps what it pointed to before as well.
    bool restrict_target = is_plain_var(p->z) && p->z.v->vtyp && (p->z.v->vtyp->flags & Q_RESTRICT);
    // The copy must be taken before assign_target frees the old set. If a restrict pointer held
    // {a} and is assigned &b, it ends with {a, b}; if it was unknown before, it stays unknown.
    bvtype *before = restrict_target ? copy_of(w.sets[t]) : nullptr;
    bool known_before = !restrict_target || w.sets[t];
    handled = assign_target(w, p, t);
    if (handled && restrict_target) {
      if (!known_before) make_unknown(w, t);
      else if (w.sets[t]) bvunite(w.sets[t], before, av_state.set_size);
    }
    myfree(before);
    // This has to follow the assignment, because the object's contents are derived from the
    // pointer's new set.
    if (handled && t < av_state.dref_count) refresh_object(w, t);
  }
  int plain = av_state.var_count - av_state.dref_count;
  for (int i = 0; i < p->change_cnt; i++) {
    int bit = entry_bit(p->change_list[i].v, p->change_list[i].flags);
    if (bit < 0) continue;
    // Whatever else the IC may change becomes unknown; the target just assigned keeps its precise
    // set. A changed variable also affects the objects of pointers that may point to it, so those
    // are forgotten next.
    if (!(handled && bit == t)) make_unknown(w, bit);
    if (bit < plain) forget_objects_holding(w, bit, handled ? t : -1);
  }
}

// ---- calls through pointers ---------------------------------------------------------------

void set_call_targets(IC *p, const points_to_sets &w, bool complete) {
  if (p->code != IC_CALL || !is_dref_var(p->q1)) return;
  int i = variable_index(p->q1.v);
  const bvtype *s = i >= 0 && size_t(i) < w.count ? w.sets[i] : nullptr;
  if (!s) return;
  std::vector<var_desc *> functions;
  for (int v = 0; v < av_state.var_count; v++) {
    if (!bvtest(s, size_t(v))) continue;
    var_desc *f = av_state.vilist[v];
    // A single target that is not a function ends the attempt before the IC has been touched, so
    // the old call list stays in place.
    if (v >= av_state.var_count - av_state.dref_count || !f->vtyp || type_code_of(f->vtyp->flags) != T_FUNCTION) return;
    functions.push_back(f);
  }
  if (functions.empty()) return;
  myfree(p->call_list);
  p->call_cnt = int(functions.size());
  p->call_list = static_cast<varlist *>(mymalloc(functions.size() * sizeof(varlist)));
  for (size_t k = 0; k < functions.size(); k++) p->call_list[k] = varlist{functions[k], 0};
  // Only a sole target seen with all predecessors accounted for may turn the call into a direct
  // one. Two possible functions just fill the call list.
  if (functions.size() != 1 || !complete) return;
  if (tracing()) {
    std::printf("replacing indirect call by single target:\n");
    print_IC(stdout, p);
  }
  // Clearing the operand first drops the dereference flag, so q1 then names the function itself.
  p->q1 = operand{};
  p->q1.flags = OP_VAR;
  p->q1.v = functions[0];
}

// ---- the cycles ----------------------------------------------------------------------------

block_sets *sets_of(flowgraph *b) {
  if (!b->points_to) {
    auto *s = static_cast<block_sets *>(mymalloc(sizeof(block_sets)));
    *s = block_sets{};
    b->points_to = s;
  }
  return static_cast<block_sets *>(b->points_to);
}

// The union of the predecessors' exit sets; false when one has none yet.
bool entry_sets(flowgraph *graph, flowgraph *b, points_to_sets &in) {
  make_sets(in);
  // make_sets has left all sets unknown, which is right for values coming from the caller. The
  // first block gets this treatment even when a loop jumps back to it.
  if (b == graph || !b->predecessors) return true;  // the function's entry: anything
  bool first = true, complete = true;
  for (flowlist *e = b->predecessors; e; e = e->next) {
    block_sets *ps = e->graph ? static_cast<block_sets *>(e->graph->points_to) : nullptr;
    // A predecessor without exit sets is skipped for now. In the first cycle a loop head thus sees
    // just the path entering the loop, and later cycles add the back edge once its block has been
    // walked.
    if (!ps || !ps->has_out) {
      complete = false;
      continue;
    }
    if (first) copy_sets(in, ps->out);
    else unite_sets(in, ps->out);
    first = false;
  }
  if (first) make_sets(in);  // nothing known yet: unknown
  return complete;
}

bool walk_block(flowgraph *graph, flowgraph *b, bool final_cycle, bool *complete_all) {
  block_sets *bs = sets_of(b);
  bool complete = entry_sets(graph, b, bs->in);
  *complete_all = *complete_all && complete;
  points_to_sets work;
  copy_sets(work, bs->in);
  alias_detail::current_sets = &work;
  if (b->start) {
    for (IC *p = b->start;; p = p->next) {
      // The order within an IC matters: call targets come from the sets before the call,
      // build_lists reads those same sets, and transfer then walks the change list that
      // build_lists has produced.
      if (final_cycle) set_call_targets(p, work, complete);
      alias_detail::build_lists(p);
      transfer(work, p);
      if (p == b->end || !p->next) break;
    }
  }
  // `work` is local, so the shared pointer must not outlive this function.
  alias_detail::current_sets = nullptr;
  // A first visit always counts as a change, which forces at least a second cycle.
  bool changed = !bs->has_out || !same_sets(work, bs->out);
  clear_sets(bs->out);
  // This shallow assignment hands the sets over to the block, so `work` must not be cleared here.
  bs->out = work;
  bs->has_out = true;
  return changed;
}

}  // namespace

namespace alias_detail {

bool points_to_analysis(flowgraph *graph) {
  heap_bytes = 0;
  if (sets_too_large(graph)) return false;
  for (int cycle = 0; cycle < MAX_CYCLES; cycle++) {
    if (tracing()) std::printf("create_alias pass\n");
    bool changed = false, complete = true;
    for (flowgraph *b = graph; b && heap_bytes <= MAX_HEAP_BYTES; b = b->fallthrough)
      changed |= walk_block(graph, b, false, &complete);
    if (heap_bytes > MAX_HEAP_BYTES) break;
    if (!changed) {
      // One more walk with the settled sets fills the call targets.
      for (flowgraph *b = graph; b; b = b->fallthrough) walk_block(graph, b, true, &complete);
      if (debug_mask & 16384) std::printf("points-to heapsize=%lu\n", static_cast<unsigned long>(heap_bytes));
      return true;
    }
  }
  for (flowgraph *b = graph; b; b = b->fallthrough) {
    free_points_to_block(b->points_to);
    b->points_to = nullptr;
  }
  return false;
}

void free_points_to_block(void *pt) {
  if (!pt) return;
  auto *bs = static_cast<block_sets *>(pt);
  clear_sets(bs->in);
  clear_sets(bs->out);
  myfree(bs);
}

}  // namespace alias_detail

void print_points_to(FILE *f, const void *pt) {
  if (!pt) return;
  const auto *bs = static_cast<const block_sets *>(pt);
  std::fprintf(f, "points-to:\n");
  // Only the entry sets are printed. The last dref_count rows show a pointer's name a second time,
  // there standing for the object it points to.
  for (size_t i = 0; i < bs->in.count && i < size_t(av_state.var_count); i++) {
    const var_desc *v = av_state.vilist[i];
    const char *type = v->vtyp ? type_code_name(type_code_of(v->vtyp->flags) <= 21 ? type_code_of(v->vtyp->flags) : 0) : "";
    std::fprintf(f, "%s<%s>(%p):\n", v->identifier ? v->identifier : "", type, static_cast<const void *>(v));
    const bvtype *s = bs->in.sets[i];
    if (!s) {
      std::fprintf(f, "  (undefined)\n");
      continue;
    }
    for (int t = 0; t < av_state.var_count; t++) {
      if (!bvtest(s, size_t(t))) continue;
      const var_desc *w = av_state.vilist[t];
      const char *wt = w->vtyp ? type_code_name(type_code_of(w->vtyp->flags) <= 21 ? type_code_of(w->vtyp->flags) : 0) : "";
      std::fprintf(f, "  %s<%s>(%p)\n", w->identifier ? w->identifier : "", wt, static_cast<const void *>(w));
    }
  }
}
