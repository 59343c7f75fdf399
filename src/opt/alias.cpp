// Change and use lists: which variables (and which objects reached through
// pointers) every IC may write and read, with the type-based aliasing rules
// and the recorded read and write lists of called functions.
#include <cstdio>
#include <vector>

#include "main/diag.h"
#include "main/function_info.h"
#include "main/settings.h"
#include "opt/alias.h"
#include "opt/av.h"
#include "opt/opt.h"
#include "supp/ic.h"
#include "supp/memory.h"
#include "supp/types.h"

namespace {

bool tracing() { return debug_mask & 1024; }

struct alias_module {
  size_t heap = 0;   // bytes of the lists of the last construction
};
alias_module alias_state;

using entry_list = std::vector<varlist>;

int normalised_code(int typf) {
  int c = type_code_of(typf);
  return c == T_ENUM ? T_INT : c;
}

// The access reaches anything: no type information narrows it.
bool untyped_access(int access) {
  int c = normalised_code(access);
  return no_alias_opt || c < T_SHORT || c > T_HPOINTER4;
}

bool shared_variable(const var_desc *v) {
  return v->storage_class == SC_EXTERN || v->storage_class == SC_STATIC || v->nesting == 0 ||
         (v->flags & V_ADDRESS_TAKEN);
}

bool is_const_object(const var_desc *v) { return v->vtyp && (v->vtyp->flags & Q_CONST); }

bool variable_reachable(const var_desc *v, int access) {
  if (!shared_variable(v) || !v->vtyp) return false;
  if (untyped_access(access) || (v->flags & V_OTHER_TYPE_ACCESS)) return true;
  return alias_compatible(access, v->vtyp->flags);
}

bool object_reachable(const var_desc *pointer, int access) {
  if (untyped_access(access) || (pointer->flags & V_OTHER_TYPE_DREF)) return true;
  if (!pointer->vtyp || !pointer->vtyp->next) return true;
  return alias_compatible(access, pointer->vtyp->next->flags);
}

void add(entry_list &l, var_desc *v, int flags) {
  for (const varlist &e : l)
    if (e.v == v && e.flags == flags) return;
  l.push_back(varlist{v, flags});
}

int plain_count() { return av_state.var_count - av_state.dref_count; }

// What an access of type `access` through `pointer` (nullptr: a constant or
// register address) may reach.  Writes leave out const objects.
// A known set of plain variables only (objects behind other pointers and
// empty sets are left to the type rules).
const bvtype *usable_targets(const var_desc *pointer) {
  const bvtype *s = pointer ? alias_detail::known_targets(pointer) : nullptr;
  if (!s) return nullptr;
  bool any = false;
  for (int i = 0; i < av_state.var_count; i++) {
    if (!bvtest(s, size_t(i))) continue;
    if (i >= plain_count()) return nullptr;
    any = true;
  }
  return any ? s : nullptr;
}

bool sets_meet(const bvtype *a, const bvtype *b) { return !a || !b || bvdointersect(a, b, av_state.set_size); }

// With a known set: the variables in it and the objects of pointers that may
// point to the same place.
void add_known_reach(entry_list &l, var_desc *pointer, const bvtype *targets, int access, bool write) {
  add(l, pointer, DREFOBJ);
  for (int i = 0; i < av_state.dref_count; i++) {
    var_desc *q = av_state.vilist[i];
    if (q == pointer || !object_reachable(q, access)) continue;
    if (sets_meet(targets, alias_detail::known_targets(q))) add(l, q, DREFOBJ);
  }
  for (int i = 0; i < plain_count(); i++) {
    if (!bvtest(targets, size_t(i))) continue;
    var_desc *v = av_state.vilist[i];
    if (write && is_const_object(v)) continue;
    if (untyped_access(access) || (v->flags & V_OTHER_TYPE_ACCESS) || !v->vtyp || alias_compatible(access, v->vtyp->flags))
      add(l, v, 0);
  }
}

void add_typed_reach(entry_list &l, var_desc *pointer, int access, bool write, bool everything) {
  if (pointer && variable_index(pointer) >= 0 && variable_index(pointer) < av_state.dref_count) {
    if (const bvtype *targets = usable_targets(pointer)) {
      add_known_reach(l, pointer, targets, access, write);
      return;
    }
    add(l, pointer, DREFOBJ);
  }
  everything = everything || untyped_access(access);
  for (int i = 0; i < av_state.dref_count; i++) {
    var_desc *q = av_state.vilist[i];
    if (q != pointer && (everything || object_reachable(q, access))) add(l, q, DREFOBJ);
  }
  for (int i = av_state.dref_count; i < plain_count(); i++) {
    var_desc *v = av_state.vilist[i];
    if (write && is_const_object(v)) continue;
    if (everything ? shared_variable(v) : variable_reachable(v, access)) add(l, v, 0);
  }
  // Pointer variables are variables too.
  for (int i = 0; i < av_state.dref_count; i++) {
    var_desc *v = av_state.vilist[i];
    if (write && is_const_object(v)) continue;
    if (everything ? shared_variable(v) : variable_reachable(v, access)) add(l, v, 0);
  }
}

void add_reach(entry_list &l, var_desc *pointer, int access, bool write) {
  add_typed_reach(l, pointer, access, write, pointer == nullptr);
}

void add_everything(entry_list &l, bool write) { add_reach(l, nullptr, 0, write); }

// The objects behind the caller's pointers that may be a variable of type t.
void add_objects_of_type(entry_list &l, int t) {
  for (int i = 0; i < av_state.dref_count; i++)
    if (object_reachable(av_state.vilist[i], t)) add(l, av_state.vilist[i], DREFOBJ);
}

void add_source(entry_list &uses, const IC *p, int which) {
  const operand &o = which == 0 ? p->q1 : p->q2;
  if (!(o.flags & OP_VAR) || !o.v) {
    if (o.flags & DREFOBJ) add_everything(uses, false);  // through a register or constant
    return;
  }
  if ((o.flags & VARADR) && !(o.flags & DREFOBJ)) return;  // an address is no read
  if (which == 0 && p->code == IC_ADDRESS && !(o.flags & DREFOBJ)) return;
  if (o.flags & VARADR) {  // the object at a constant address
    add_everything(uses, false);
    return;
  }
  add(uses, o.v, 0);
  if (o.flags & DREFOBJ) add_reach(uses, o.v, access_type(p, which), false);
}

void add_target(entry_list &changes, entry_list &uses, const IC *p) {
  const operand &z = p->z;
  if (!z.flags) return;
  if (!(z.flags & OP_VAR) || !z.v) {
    if (z.flags & DREFOBJ) add_everything(changes, true);
    return;
  }
  if (!(z.flags & DREFOBJ)) {
    add(changes, z.v, 0);
    return;
  }
  add(uses, z.v, 0);
  add_reach(changes, z.v, access_type(p, 2), true);
}

// ---- calls --------------------------------------------------------------------------

function_info *known_callee(const IC *p) {
  if ((p->q1.flags & (OP_VAR | DREFOBJ)) != OP_VAR || !p->q1.v) return nullptr;
  if (disable_mask & 65536) return nullptr;
  return p->q1.v->fi;
}

void add_recorded(entry_list &l, const varlist *list, int count, bool write) {
  for (int i = 0; i < count; i++) {
    var_desc *v = list[i].v;
    if (!v) {  // any memory of a type
      add_typed_reach(l, nullptr, list[i].flags, write, false);
      continue;
    }
    if (variable_index(v) >= 0 && !(write && is_const_object(v))) add(l, v, 0);
    // The caller's pointers may reach v as well.
    add_objects_of_type(l, v->vtyp ? v->vtyp->flags : 0);
  }
}

// The objects of the caller that the callee can see: shared ones and those
// reached through pointers.
void add_call(entry_list &changes, entry_list &uses, const IC *p) {
  if (p->q1.flags & DREFOBJ) add(uses, p->q1.v, 0);
  function_info *fi = known_callee(p);
  if (fi && (fi->flags & FI_ALL_USES)) add_recorded(uses, fi->use_list, fi->use_cnt, false);
  else add_everything(uses, false);
  if (fi && (fi->flags & FI_ALL_MODS)) add_recorded(changes, fi->change_list, fi->change_cnt, true);
  else add_everything(changes, true);
}

varlist *to_array(const entry_list &l, int *count) {
  *count = int(l.size());
  if (l.empty()) return nullptr;
  auto *a = static_cast<varlist *>(mymalloc(l.size() * sizeof(varlist)));
  for (size_t i = 0; i < l.size(); i++) a[i] = l[i];
  alias_state.heap += l.size() * sizeof(varlist);
  return a;
}

}  // namespace

namespace alias_detail {

const points_to_sets *current_sets = nullptr;

const bvtype *known_targets(const var_desc *p) {
  if (!current_sets) return nullptr;
  int i = variable_index(p);
  if (i < 0 || size_t(i) >= current_sets->count) return nullptr;
  return current_sets->sets[i];
}

void build_lists(IC *p) {
  myfree(p->change_list);
  myfree(p->use_list);
  entry_list changes, uses;
  if (!(p->code >= IC_LABEL && p->code <= IC_BRA)) {
    add_source(uses, p, 0);
    add_source(uses, p, 1);
    add_target(changes, uses, p);
    if (p->code == IC_CALL) add_call(changes, uses, p);
  }
  p->change_list = to_array(changes, &p->change_cnt);
  p->use_list = to_array(uses, &p->use_cnt);
}

}  // namespace alias_detail

namespace {

using alias_detail::build_lists;

void for_each_ic(flowgraph *graph, void (*f)(IC *)) {
  for (flowgraph *b = graph; b; b = b->fallthrough) {
    if (!b->start) continue;
    for (IC *p = b->start;; p = p->next) {
      f(p);
      if (p == b->end || !p->next) break;
    }
  }
}

void release_lists(IC *p) {
  myfree(p->change_list);
  myfree(p->use_list);
  p->change_list = p->use_list = nullptr;
  p->change_cnt = p->use_cnt = 0;
}

}  // namespace

bool alias_compatible(int access, int object) {
  int a = normalised_code(access), o = normalised_code(object);
  if (a == o || a == T_VOID || o == T_VOID) return true;
  if (!is_scalar_code(o)) return true;  // an aggregate may contain the accessed type
  if (is_pointer_code(a) && is_pointer_code(o)) return true;
  // Integers of one width are taken as one type (int and short are alike here).
  return is_integer_code(a) && is_integer_code(o) && sizetab[a] == sizetab[o];
}

void create_alias(flowgraph *graph, int64_t mask) {
  if (tracing()) std::printf("creating alias info\n");
  alias_state.heap = 0;
  flow_hook.free_points_to = alias_detail::free_points_to_block;
  flow_hook.print_points_to = print_points_to;
  bool settled = (mask & OPT_POINTS_TO) && !no_alias_opt && alias_detail::points_to_analysis(graph);
  if (!settled) {
    if (tracing()) std::printf("create_alias pass\n");
    for_each_ic(graph, build_lists);
  }
  flow_state.alias_info = true;
  if (debug_mask & 16384) std::printf("create_alias heapsize=%lu\n", static_cast<unsigned long>(alias_state.heap));
}

void free_alias(flowgraph *graph) {
  if (tracing()) std::printf("freeing alias info\n");
  for_each_ic(graph, release_lists);
  for (flowgraph *b = graph; b; b = b->fallthrough) {
    alias_detail::free_points_to_block(b->points_to);
    b->points_to = nullptr;
  }
  flow_state.alias_info = false;
}

void update_alias(IC *p, var_desc *, var_desc *, int) {
  if (tracing()) std::printf("update-alias\n");
  build_lists(p);
}

