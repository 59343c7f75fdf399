// Definitions of the function being optimized: their numbering, the sets of
// definitions that may write each variable, the gen and kill sets of every
// definition, the reaching-definition data flow over the blocks and the
// print of a definition set.
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "machines/target.h"
#include "main/diag.h"
#include "main/settings.h"
#include "opt/av.h"
#include "opt/rd.h"
#include "supp/ic.h"
#include "supp/memory.h"
#include "supp/types.h"

rd_state_t rd_state;

namespace {

bool tracing() { return debug_mask & 1024; }

const char *name_of(const var_desc *v) { return v && v->identifier ? v->identifier : ""; }

size_t unsure(unsigned i) { return size_t(rd_state.dcount + i); }

bvtype *new_dset() {
  auto *s = static_cast<bvtype *>(mymalloc(rd_state.dsize));
  std::memset(s, 0, rd_state.dsize);
  return s;
}

bvtype **new_dset_table(size_t count) {
  auto **t = static_cast<bvtype **>(mymalloc((count ? count : 1) * sizeof(bvtype *)));
  for (size_t i = 0; i < count; i++) t[i] = new_dset();
  return t;
}

void free_dset_table(bvtype **t, size_t count) {
  if (!t) return;
  for (size_t i = 0; i < count; i++) myfree(t[i]);
  myfree(t);
}

bool writes_variable(const IC *p) { return (p->z.flags & OP_VAR) && p->z.v && !(p->z.flags & VARADR); }

// Every IC that writes a variable or an object reached through a variable,
// every call, and every other IC that may write something (a store through
// a constant address or a register) is a definition.
bool is_definition(const IC *p) {
  if (p->code == IC_CALL) return true;
  if (writes_variable(p)) return true;
  return p->change_cnt > 0;
}

// Bytes a definition writes (-1: not known).
int64_t written_size(const IC *p) {
  if (p->code == IC_MOVE) return p->q2.val.vmax;
  int c = type_code_of(access_type(p, 2));
  if (is_scalar_code(c) && c <= MAX_TYPE) return sizetab[c];
  return -1;
}

// The bit of the variable (or object) a definition's target names.
int target_bit(const IC *p) { return entry_bit(p->z.v, p->z.flags & DREFOBJ); }

bool valid_bit(int b) { return b >= 0 && b < rd_state.var_count; }

// `writes`: the definition may change what b holds (a write through the
// object's pointer leaves the pointer's own definitions intact).
void add_def_to_variable(int b, unsigned i, bool writes = true) {
  if (!valid_bit(b)) return;
  bvset(rd_state.var_defs[b], i);
  bvset(rd_state.var_defs[b], unsure(i));
  if (writes) bvset(rd_state.var_unsure[b], unsure(i));
}

void number_definitions() {
  unsigned n = 0;
  for (IC *p = first_ic; p; p = p->next) p->defindex = is_definition(p) ? int(++n) : 0;
  rd_state.dcount = n;
  rd_state.dsize = bvsize(2 * size_t(n) + 2);
  rd_state.dlist = static_cast<IC **>(mymalloc((size_t(n) + 1) * sizeof(IC *)));
  rd_state.dlist[0] = nullptr;
  for (IC *p = first_ic; p; p = p->next)
    if (p->defindex) rd_state.dlist[p->defindex] = p;
  if (debug_mask & (1024 | 16384))
    std::printf("%lu definitions, dsize=%lu\n", static_cast<unsigned long>(n), static_cast<unsigned long>(rd_state.dsize));
}

// The sets of definitions that may write each variable: by their targets
// and by their change lists.
void fill_variable_sets() {
  for (unsigned i = 1; i <= rd_state.dcount; i++) {
    const IC *p = rd_state.dlist[i];
    if (writes_variable(p)) {
      add_def_to_variable(target_bit(p), i);
      // A new pointer value changes what its dereference stands for.
      if (!(p->z.flags & DREFOBJ)) add_def_to_variable(entry_bit(p->z.v, DREFOBJ), i, false);
    }
    for (int k = 0; k < p->change_cnt; k++) add_def_to_variable(entry_bit(p->change_list[k].v, p->change_list[k].flags), i);
  }
}

// 3: the same bytes, 1: a covers b, 2: partial overlap, 0: disjoint.
int compare_definitions(const IC *a, const IC *b) {
  if (!writes_variable(a) || !writes_variable(b) || (a->z.flags & DREFOBJ) != (b->z.flags & DREFOBJ)) ierror(0);
  int64_t sa = written_size(a), sb = written_size(b);
  if (sa < 0 || sb < 0) return 2;
  if (a->z.flags & DREFOBJ) return sa == sb ? 3 : sa > sb ? 1 : 2;
  int64_t oa = a->z.val.vmax, ob = b->z.val.vmax;
  if (oa == ob && sa == sb) return 3;
  if (oa + sa <= ob || ob + sb <= oa) return 0;
  if (oa <= ob && oa + sa >= ob + sb) return 1;
  return 2;
}

bool same_target_kind(const IC *a, const IC *b) {
  constexpr int kind = OP_VAR | DREFOBJ | VARADR;
  return writes_variable(b) && a->z.v == b->z.v && (a->z.flags & kind) == (b->z.flags & kind);
}

void compare_with_other_definitions(unsigned i) {
  const IC *p = rd_state.dlist[i];
  for (unsigned j = 1; j <= rd_state.dcount; j++) {
    const IC *q = rd_state.dlist[j];
    if (j == i || !same_target_kind(p, q)) continue;
    int r = compare_definitions(p, q);
    if ((p->z.flags & DREFOBJ) && (r == 1 || r == 3)) {
      // The pointer may have moved in between: the older store may still
      // be the last one to its object, so it stays a candidate, unsure.
      bvset(rd_state.kill[i], j);
      bvset(rd_state.gen[i], unsure(j));
      continue;
    }
    if (r == 1 || r == 3) {
      bvset(rd_state.kill[i], j);
      bvset(rd_state.kill[i], unsure(j));
    }
    if (r == 0 || r == 3) {
      bvclear(rd_state.gen[i], j);
      bvclear(rd_state.gen[i], unsure(j));
    }
  }
}

void build_gen_and_kill(unsigned i) {
  const IC *p = rd_state.dlist[i];
  for (int k = 0; k < p->change_cnt; k++) {
    int b = entry_bit(p->change_list[k].v, p->change_list[k].flags);
    if (valid_bit(b)) bvunite(rd_state.gen[i], rd_state.var_unsure[b], rd_state.dsize);
  }
  if (writes_variable(p)) {
    // The target itself, also when the change list leaves it out.
    int b = target_bit(p);
    if (valid_bit(b)) bvunite(rd_state.gen[i], rd_state.var_unsure[b], rd_state.dsize);
    if (!(p->z.flags & DREFOBJ)) {
      int o = entry_bit(p->z.v, DREFOBJ);
      if (valid_bit(o)) bvunite(rd_state.gen[i], rd_state.var_unsure[o], rd_state.dsize);
    }
    compare_with_other_definitions(i);
    bvset(rd_state.gen[i], i);
  }
  bvclear(rd_state.gen[i], unsure(i));
  bvset(rd_state.kill[i], unsure(i));
}

void print_definition_tables() {
  for (int b = 0; b < rd_state.var_count; b++) {
    const var_desc *v = av_state.vilist[b];
    std::printf("var_defs for var %i %s(%p):\n", b, name_of(v), static_cast<const void *>(v));
    print_rd(stdout, rd_state.var_defs[b]);
  }
  for (unsigned i = 1; i <= rd_state.dcount; i++) {
    std::printf("Def%3d: ", int(i));
    print_IC(stdout, rd_state.dlist[i]);
    for (int which = 0; which < 2; which++) {
      std::printf(which ? " gens:\n" : " kills:\n");
      const bvtype *s = which ? rd_state.gen[i] : rd_state.kill[i];
      for (unsigned j = 1; j <= rd_state.dcount; j++) {
        if (bvtest(s, j)) print_IC(stdout, rd_state.dlist[j]);
        if (bvtest(s, unsure(j))) {
          std::printf("  (ud)");
          print_IC(stdout, rd_state.dlist[j]);
        }
      }
    }
  }
}

size_t table_heap() {
  size_t sets = 2 * size_t(rd_state.var_count) + 2 * size_t(rd_state.dcount);
  return sets * rd_state.dsize + (size_t(rd_state.dcount) + 1) * sizeof(IC *);
}

}  // namespace

void num_defs() {
  free_defs();
  if (tracing()) std::printf("numerating definitions\n");
  rd_state.var_count = av_state.var_count;
  number_definitions();
  size_t vars = size_t(rd_state.var_count);
  rd_state.var_defs = new_dset_table(vars);
  rd_state.var_unsure = new_dset_table(vars);
  rd_state.gen = new_dset_table(size_t(rd_state.dcount) + 1);
  rd_state.kill = new_dset_table(size_t(rd_state.dcount) + 1);
  fill_variable_sets();
  for (unsigned i = 1; i <= rd_state.dcount; i++) build_gen_and_kill(i);
  if (debug_mask & 2048) print_definition_tables();
  if (debug_mask & 16384) std::printf("num_defs heapsize=%lu\n", static_cast<unsigned long>(table_heap()));
}

void free_defs() {
  size_t vars = size_t(rd_state.var_count), defs = size_t(rd_state.dcount) + 1;
  free_dset_table(rd_state.var_defs, vars);
  free_dset_table(rd_state.var_unsure, vars);
  free_dset_table(rd_state.gen, defs);
  free_dset_table(rd_state.kill, defs);
  myfree(rd_state.dlist);
  rd_state = rd_state_t{};
}

void print_rd(FILE *f, const bvtype *set) {
  if (!set) {
    std::fprintf(f, "reaching definitions not available\n");
    return;
  }
  for (unsigned i = 1; i <= rd_state.dcount; i++) {
    if (bvtest(set, i)) {
      std::fprintf(f, "%3u:", i);
      print_IC(f, rd_state.dlist[i]);
    }
    if (bvtest(set, unsure(i))) {
      std::fprintf(f, "%3u(ud):", i);
      print_IC(f, rd_state.dlist[i]);
    }
  }
}

// ---- reaching definitions ------------------------------------------------------------

namespace {

bool from_outside(const var_desc *v) {
  return v->storage_class == SC_STATIC || v->storage_class == SC_EXTERN || v->nesting == 0 || v->reg != 0 ||
         v->offset < 0;
}

// The values that variables hold when the function starts: those of
// statics, externals, register variables and parameters, and whatever
// objects reached through pointers hold.
void fill_entry_set(bvtype *entry) {
  for (unsigned i = 1; i <= rd_state.dcount; i++) {
    const IC *p = rd_state.dlist[i];
    if (!writes_variable(p)) continue;
    if ((p->z.flags & DREFOBJ) || from_outside(p->z.v)) bvset(entry, unsure(i));
  }
}

void block_gen_and_kill(flowgraph *b) {
  for (bvtype **s : {&b->rd_gen, &b->rd_kill, &b->rd_in, &b->rd_out}) myfree(*s);
  b->rd_gen = new_dset();
  b->rd_kill = new_dset();
  b->rd_in = new_dset();
  b->rd_out = new_dset();
  if (!b->start) return;
  for (IC *p = b->end;; p = p->prev) {
    if (!p) ierror(0);
    if (unsigned i = unsigned(p->defindex); i && i <= rd_state.dcount) {
      bvunite(b->rd_gen, rd_state.gen[i], rd_state.dsize);
      bvdiff(b->rd_gen, b->rd_kill, rd_state.dsize);
      bvunite(b->rd_kill, rd_state.kill[i], rd_state.dsize);
      bvdiff(b->rd_kill, b->rd_gen, rd_state.dsize);
    }
    if (p == b->start) break;
  }
  std::memcpy(b->rd_out, b->rd_gen, rd_state.dsize);
}

bool flows_into(const flowgraph *pred, const flowgraph *b) {
  if (pred->branch_target == b) return true;
  return !(pred->end && pred->end->code == IC_BRA);
}

}  // namespace

void reaching_defs(flowgraph *graph) {
  if (tracing()) std::printf("analysing reaching definitions\n");
  size_t heap = 0;
  for (flowgraph *b = graph; b; b = b->fallthrough) {
    block_gen_and_kill(b);
    heap += 4 * rd_state.dsize;
  }
  bvtype *entry = new_dset(), *work = new_dset();
  fill_entry_set(entry);
  if (tracing()) std::printf("pass:");
  bool changed = true;
  for (int cycle = 1; changed; cycle++) {
    if (tracing()) std::printf(" %d", cycle);
    changed = false;
    for (flowgraph *b = graph; b; b = b->fallthrough) {
      std::memset(b->rd_in, 0, rd_state.dsize);
      if (b == graph) bvunite(b->rd_in, entry, rd_state.dsize);
      for (flowlist *l = b->predecessors; l; l = l->next) {
        if (!l->graph) ierror(0);
        if (flows_into(l->graph, b)) bvunite(b->rd_in, l->graph->rd_out, rd_state.dsize);
      }
      std::memcpy(work, b->rd_in, rd_state.dsize);
      bvdiff(work, b->rd_kill, rd_state.dsize);
      bvunite(work, b->rd_gen, rd_state.dsize);
      if (!bvcmp(work, b->rd_out, rd_state.dsize)) {
        std::memcpy(b->rd_out, work, rd_state.dsize);
        changed = true;
      }
    }
  }
  if (tracing()) std::printf("\n");
  myfree(entry);
  myfree(work);
  if (debug_mask & 16384) std::printf("reaching_defs heapsize=%lu\n", static_cast<unsigned long>(heap + 2 * rd_state.dsize));
}
