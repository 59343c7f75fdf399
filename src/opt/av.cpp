// Variable numbering: indices of the variables of the current IC list, the
// access flags found on the way, the variable table and the four fixed sets,
// and their debug prints.
#include <cstdio>
#include <initializer_list>
#include <vector>

#include "frontend/expr_node.h"
#include "main/diag.h"
#include "main/function_info.h"
#include "main/settings.h"
#include "opt/av.h"
#include "supp/ic.h"
#include "supp/initlist.h"
#include "supp/memory.h"
#include "supp/types.h"

// State shared by the numbering and its users. num_vars rebuilds it, and indices and sets from an
// earlier run have no meaning afterwards.
av_state_t av_state;

namespace {

bool tracing() { return debug_mask & 1024; }

const char *name_of(const var_desc *v) { return v && v->identifier ? v->identifier : ""; }

// ---- initializers holding addresses ------------------------------------------------

void tree_addresses(const ExprNode *n, std::vector<var_desc *> &out) {
  if (!n) return;
  // The same variable may be collected more than once; give_index, forget and setting a bit all
  // tolerate repeats.
  if (n->kind == IC_IDENTIFIER && n->o.v) out.push_back(n->o.v);
  tree_addresses(n->left, out);
  tree_addresses(n->right, out);
}

void init_addresses(const InitEntry *e, std::vector<var_desc *> &out, int depth) {
  // Nested entries recurse through `other`; nesting deeper than 64 levels is reported as an
  // internal error.
  if (depth > 64) ierror(0);
  for (; e; e = e->next) {
    tree_addresses(e->tree, out);
    init_addresses(e->other, out, depth + 1);
  }
}


}  // namespace

// The type must be constant as well, since only then does the initializer still describe the
// contents later on.
bool has_constant_initializer(const var_desc *v) { return v->clist && v->vtyp && type_is_constant(v->vtyp); }

std::vector<var_desc *> initializer_addresses(const var_desc *v) {
  std::vector<var_desc *> out;
  // Without a constant initializer the result is empty, so callers can loop over it without
  // testing first.
  if (has_constant_initializer(v)) init_addresses(v->clist, out, 0);
  return out;
}

namespace {

// ---- the run ---------------------------------------------------------------------

struct numbering {
  int next = 0;
  std::vector<var_desc *> order;   // by index (below var_count - dref_count)
};

// An index counts only with the stamp of the current run, so indices left over from earlier runs
// are ignored.
bool numbered(const var_desc *v) { return v->index >= 0 && v->generation == av_state.generation; }

bool give_index(numbering &n, var_desc *v) {
  if (!v || numbered(v)) return false;
  // Index and position in `order` advance together, so order[v->index] == v holds. The result is
  // true only for a newly numbered variable, which loop2_cycle uses to detect progress.
  v->index = n.next++;
  v->generation = av_state.generation;
  n.order.push_back(v);
  return true;
}

void forget(var_desc *v) {
  if (!v) return;
  v->index = -1;
  v->generation = av_state.generation;
}

void forget_list(const varlist *l, int count) {
  for (int i = 0; i < count; i++) forget(l[i].v);
}

void loop1_reset() {
  if (tracing()) std::printf("numerating variables loop1\n");
  av_state.generation++;
  for (IC *p = first_ic; p; p = p->next) {
    // Variables in the callee's use and change lists need not appear as operands here, so they are
    // reset separately.
    if (p->code == IC_CALL && p->q1.v && p->q1.v->fi) {
      forget_list(p->q1.v->fi->use_list, p->q1.v->fi->use_cnt);
      forget_list(p->q1.v->fi->change_list, p->q1.v->fi->change_cnt);
    }
    for (int i = 0; i < p->call_cnt; i++) forget(p->call_list[i].v);
    for (operand *o : {&p->q1, &p->q2, &p->z}) {
      if (!(o->flags & OP_VAR) || !o->v) continue;
      for (var_desc *a : initializer_addresses(o->v)) forget(a);
      forget(o->v);
      // A local's address can only be taken by this function's ICs.
      if (o->v->storage_class == SC_AUTO || o->v->storage_class == SC_REGISTER) o->v->flags &= ~V_ADDRESS_TAKEN;
    }
  }
}

int pointed_type(const var_desc *v) {
  return v->vtyp && v->vtyp->next ? v->vtyp->next->flags : 0;
}

bool same_access(int a, int b) { return type_code_of(a) == type_code_of(b); }

void mark_addresses(IC *p) {
  // Sets the flag again that loop1_reset cleared for locals, so it reflects the ICs as they are
  // now.
  if (p->code == IC_ADDRESS && (p->q1.flags & OP_VAR) && p->q1.v) p->q1.v->flags |= V_ADDRESS_TAKEN;
  for (operand *o : {&p->q1, &p->q2, &p->z})
    if ((o->flags & (OP_VAR | VARADR)) == (OP_VAR | VARADR) && o->v) o->v->flags |= V_ADDRESS_TAKEN;
}

bool copies_pointer(const IC *p) { return p->code == IC_MOVE || p->code == IC_ADDI2P || p->code == IC_SUBIFP; }

bool loop2_cycle(numbering &n) {
  bool any = false;
  for (IC *p = first_ic; p; p = p->next) {
    // The range test relies on the codes from IC_LABEL to IC_BRA being contiguous.
    if (p->code >= IC_LABEL && p->code <= IC_BRA) continue;
    mark_addresses(p);
    operand *ops[3] = {&p->q1, &p->q2, &p->z};
    for (int i = 0; i < 3; i++) {
      if (!is_dref_var(*ops[i])) continue;
      var_desc *v = ops[i]->v;
      if (!same_access(access_type(p, i), pointed_type(v))) v->flags |= V_OTHER_TYPE_DREF;
      any |= give_index(n, v);
    }
    // Tracking spreads across a copy in both directions, because the targets of one side can come
    // from the other. Both sides then get an index below dref_count and an object entry of their
    // own.
    if (!copies_pointer(p) || !is_plain_var(p->q1) || !is_plain_var(p->z)) continue;
    if (numbered(p->q1.v)) any |= give_index(n, p->z.v);
    else if (numbered(p->z.v)) any |= give_index(n, p->q1.v);
  }
  return any;
}

void loop2_pointers(numbering &n) {
  if (tracing()) std::printf("numerating variables loop2\n");
  // Repeats until a pass numbers nothing new. For q = p; *q = 1; the first pass meets the copy too
  // early and numbers only q, the second gives p its index through the copy, and the third finds
  // nothing and ends the loop.
  do {
    if (tracing()) std::printf("pass\n");
  } while (loop2_cycle(n));
}

void loop3_others(numbering &n) {
  if (tracing()) std::printf("numerating variables loop3\n");
  for (IC *p = first_ic; p; p = p->next) {
    if (p->code >= IC_LABEL && p->code <= IC_BRA) continue;
    operand *ops[3] = {&p->q1, &p->q2, &p->z};
    for (int i = 0; i < 3; i++) {
      operand &o = *ops[i];
      // Dereferenced pointers already got their index in loop 2.
      if (!(o.flags & OP_VAR) || (o.flags & DREFOBJ) || !o.v) continue;
      give_index(n, o.v);
      // Taking an address does not read or write the variable, so it says nothing about the type
      // of access.
      if (!(o.flags & VARADR) && o.v->vtyp && !same_access(access_type(p, i), o.v->vtyp->flags))
        o.v->flags |= V_OTHER_TYPE_ACCESS;
      // Addresses inside constant initializers need indices too, otherwise they could not be
      // expressed as bits in a points-to set.
      for (var_desc *a : initializer_addresses(o.v)) give_index(n, a);
    }
  }
}

bvtype *new_set() {
  auto *s = static_cast<bvtype *>(mymalloc(av_state.set_size ? av_state.set_size : sizeof(bvtype)));
  for (size_t i = 0; i < av_state.set_size / sizeof(bvtype); i++) s[i] = 0;
  return s;
}

void loop4_tables(numbering &n) {
  if (tracing()) std::printf("numerating variables loop4\n");
  // With 5 variables of which 2 are tracked pointers, var_count is 7: indices 0 to 4 are the
  // variables, and 5 and 6 are the objects behind pointers 0 and 1.
  int nvars = n.next, dref = av_state.dref_count;  // loop 2 gave the lowest indices
  av_state.var_count = nvars + dref;
  av_state.set_size = bvsize(size_t(av_state.var_count));
  size_t entries = av_state.var_count ? size_t(av_state.var_count) : 1;
  av_state.vilist = static_cast<var_desc **>(mymalloc(entries * sizeof(var_desc *)));
  for (int i = 0; i < nvars; i++) av_state.vilist[i] = n.order[size_t(i)];
  // An object's entry repeats the var_desc of its pointer, so code reading vilist must use the
  // index to tell the two apart.
  for (int i = 0; i < dref; i++) av_state.vilist[nvars + i] = n.order[size_t(i)];
  if (debug_mask & (1024 | 16384))
    std::printf("%lu variables (%lu DREFOBJs), vsize=%lu\n", static_cast<unsigned long>(av_state.var_count),
                static_cast<unsigned long>(dref), static_cast<unsigned long>(av_state.set_size));
  av_state.dref_set = new_set();
  av_state.global_set = new_set();
  av_state.static_set = new_set();
  av_state.address_set = new_set();
  for (int i = 0; i < nvars; i++) {
    var_desc *v = av_state.vilist[i];
    if (v->storage_class == SC_EXTERN || v->nesting == 0) bvset(av_state.global_set, size_t(i));
    if (v->storage_class == SC_STATIC) bvset(av_state.static_set, size_t(i));
    if (v->flags & V_ADDRESS_TAKEN) bvset(av_state.address_set, size_t(i));
  }
  // What a pointer reaches may be a global or a variable whose address was taken, so its object is
  // put in both sets.
  for (int i = nvars; i < av_state.var_count; i++) {
    bvset(av_state.dref_set, size_t(i));
    bvset(av_state.global_set, size_t(i));
    bvset(av_state.address_set, size_t(i));
  }
  if (debug_mask & 16384)
    std::printf("num_vars heapsize=%lu\n", static_cast<unsigned long>(4 * av_state.set_size + 8 * size_t(av_state.var_count)));
}

}  // namespace

// ---- operand helpers ----------------------------------------------------------------

bool is_plain_var(const operand &o) { return (o.flags & (OP_VAR | DREFOBJ | VARADR)) == OP_VAR && o.v; }
bool is_dref_var(const operand &o) { return (o.flags & (OP_VAR | DREFOBJ | VARADR)) == (OP_VAR | DREFOBJ) && o.v; }

// `which` is 0 for q1, 1 for q2 and 2 for z. For IC_ADDI2P the pointer and the result use typf2
// and the added integer typf; for IC_SUBPFP both operands use typf2 and the result typf.
int access_type(const IC *p, int which) {
  int c = p->code;
  if (which == 0 && (c == IC_CONVERT || c == IC_ADDI2P || c == IC_SUBIFP || c == IC_SUBPFP || c == IC_ADDRESS))
    return p->typf2;
  if (which == 1 && (c == IC_LSL || c == IC_LSR || c == IC_SUBPFP)) return p->typf2;
  if (which == 2 && (c == IC_ADDI2P || c == IC_SUBIFP || c == IC_ADDRESS)) return p->typf2;
  return p->typf;  // (dtyp of a dereference holds the pointer's type)
}

// ---- numbering ------------------------------------------------------------------------

void num_vars() {
  release_variable_tables();
  loop1_reset();
  numbering n;
  loop2_pointers(n);
  // The count must be taken between loops 2 and 3: up to here only tracked pointers have indices,
  // which is why index < dref_count identifies them.
  av_state.dref_count = n.next;
  loop3_others(n);
  loop4_tables(n);
}

void release_variable_tables() {
  myfree(av_state.vilist);
  myfree(av_state.dref_set);
  myfree(av_state.global_set);
  myfree(av_state.static_set);
  myfree(av_state.address_set);
  // The generation survives the reset. If it restarted at 0, the next run would reuse an old
  // number and stale indices on variables would look valid again.
  int generation = av_state.generation;
  av_state = av_state_t{};
  av_state.generation = generation;
}

int variable_index(const var_desc *v) {
  // The result is -1 for a null variable, one stamped by another run, or one that was reset and
  // not numbered since.
  if (!v || v->generation != av_state.generation || v->index < 0) return -1;
  return v->index;
}

int entry_bit(const var_desc *v, int flags) {
  int i = variable_index(v);
  if (i < 0) return -1;
  if (!(flags & DREFOBJ)) return i;
  // Only tracked pointers have an object entry. With var_count 7 and dref_count 2, a dereference
  // of pointer 1 gives 1 + 7 - 2 = 6, while one of variable 3 gives -1.
  if (i >= av_state.dref_count) return -1;
  return i + av_state.var_count - av_state.dref_count;
}

void print_vi() {
  std::printf("print_vi()\n");
  for (int i = 0; i < av_state.var_count; i++) {
    var_desc *v = av_state.vilist[i];
    if (!v) ierror(0);
    bool object = i >= av_state.var_count - av_state.dref_count;
    // Checks the layout while printing: an object's entry must lead back to the pointer whose
    // index lies var_count - dref_count below it.
    if (object && v->index != i - (av_state.var_count - av_state.dref_count)) ierror(0);
    std::printf("%3d: %s%s%s,%ld", i, object ? "(" : "", name_of(v), object ? ")" : "", long(v->offset));
    if (v->vtyp) {
      std::printf(" ");
      print_type(stdout, v->vtyp);
    }
    std::printf("\n");
  }
}

void print_variable_set(FILE *f, const bvtype *set) {
  if (!set) {
    std::fprintf(f, "active variables not available\n");
    return;
  }
  // Entries from here on are objects behind pointers and are printed in parentheses, because they
  // share the pointer's name.
  int plain = av_state.var_count - av_state.dref_count;
  for (int i = 0; i < av_state.var_count; i++) {
    if (!bvtest(set, size_t(i))) continue;
    const var_desc *v = av_state.vilist[i];
    if (i < plain) std::fprintf(f, "%3d: %s,%ld\n", i, name_of(v), long(v->offset));
    else std::fprintf(f, "%3d: (%s),%ld\n", i, name_of(v), long(v->offset));
  }
}
