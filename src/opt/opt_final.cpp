// The final stage of the optimizing path: inlining preparation, register
// allocation with the loading of register parameters, and the replacement
// of locals by statics in non-recursive functions.
#include <cstdio>
#include <initializer_list>

#include "frontend/declaration_init.h"
#include "frontend/declaration_symbols.h"
#include "machines/target.h"
#include "main/diag.h"
#include "main/function_info.h"
#include "main/pragma.h"
#include "main/settings.h"
#include "opt/loop.h"
#include "opt/opt.h"
#include "opt/regs.h"
#include "opt/simplify.h"
#include "supp/ic.h"
#include "supp/initlist.h"
#include "supp/memory.h"
#include "supp/types.h"

namespace {

bool tracing() { return debug_mask & DEBUG_OPT_TRACE; }

// A prototype whose list is empty or ends with void takes no variable arguments.
bool is_variadic(const var_desc *function) {
  const type_desc *t = function->vtyp;
  if (!t || !t->exact || t->exact->count == 0) return false;
  const struct_member &last = t->exact->members[t->exact->count - 1];
  return !(last.type && type_code_of(last.type->flags) == T_VOID);
}

void prepare_inlining(int64_t mask, var_desc *function) {
  if (is_variadic(function) && !cross_module) return;
  if (cross_module) {
    // inline module: the call-graph step (mode 7 with prefer-statics, else 6).
    return;
  }
  if ((mask & OPT_INLINE) && (inline_pragma_state() != 0 || simplify_state.ic_count <= inline_size)) {
    // inline module: preparation of the function for inlining.
  }
}

int64_t list_length() {
  int64_t n = 0;
  for (IC *p = first_ic; p; p = p->next) n++;
  return n;
}

// The register parameters go from their arrival registers into their slots
// (at the list head, so the global allocation's loads of the first block
// find them there).
void load_parameters() {
  if (opt_state.parameters_loaded) return;
  opt_state.parameters_loaded = true;
  register_parameter params[MAXR + 1];
  int count = begin_parameter_registers(params, MAXR + 1);
  do_load_parms(params, count);
}

// The global allocation for the whole function (with its check_retreg), then
// the parameter loads; the other steps of the allocator are not built.
void register_allocation(int64_t mask, var_desc *function) {
  local_combining();
  if (coloring) ierror(0);
  temporaries_to_registers();
  insert_final_loop_labels();
  if (!(disable_mask & 8192)) create_const_vars();
  global_register_allocation(mask, disable_mask);  // with check_retreg and insert_saves
  int64_t size = list_length();
  fi_of(function)->inline_size = size;
  if (tracing()) std::printf("inline_size=%ld\n", long(size));
  load_parameters();  // the parameter loads of check_retreg
  // Before replace_statics, which would take the pseudo variables for locals.
  free_const_vars();
}

}  // namespace

void final_stage(int64_t mask, var_desc *function) {
  prepare_inlining(mask, function);
  if (mask & OPT_REGS) register_allocation(mask, function);
  load_parameters();
  if ((mask & OPT_REGS) && (prefer_statics || force_statics)) replace_statics(function);
  if (mask & OPT_SHARE_STACK) {
    // inline module: stack-slot sharing.
  }
}

// ---- replace_statics ----------------------------------------------------------------

namespace {

constexpr int RECURSION_BUDGET = 100;

struct recursion_walk {
  const var_desc *root;
  int budget = RECURSION_BUDGET;
};

// Whether f may (directly or through its callees) call the root again.
bool may_recurse(recursion_walk &w, const var_desc *f, int depth) {
  if (--w.budget < 0 || depth > RECURSION_BUDGET) return true;
  const function_info *fi = f->fi;
  if (!fi || !(fi->flags & FI_ALL_CALLS)) return true;
  for (int i = 0; i < fi->call_cnt; i++) {
    const var_desc *c = fi->call_list[i].v;
    if (!c || c == w.root) return true;
    if (c != f && may_recurse(w, c, depth + 1)) return true;
  }
  return false;
}

bool becomes_static(const operand &o) {
  if (!(o.flags & OP_VAR) || (o.flags & OP_REG) || !o.v) return false;
  const var_desc *v = o.v;
  return (v->storage_class == SC_AUTO || v->storage_class == SC_REGISTER) && v->offset >= 0 && v->reg == 0;
}

void make_static(var_desc *v) {
  v->storage_class = SC_STATIC;
  v->offset = new_label();
  free_clist(v->clist);  // an automatic initializer was lowered into ICs
  v->clist = nullptr;
  if (tracing())
    std::printf("changing %s(%p) to static (L%ld)\n", v->identifier ? v->identifier : "", static_cast<void *>(v),
                long(v->offset));
}

}  // namespace

void replace_statics(var_desc *function) {
  if (tracing()) std::printf("replace_statics()\n");
  if (!force_statics) {
    recursion_walk w{function};
    if (may_recurse(w, function, 0)) return;
    if (tracing()) std::printf("non-recursive\n");
  }
  for (IC *p = first_ic; p; p = p->next)
    for (operand *o : {&p->q1, &p->q2, &p->z})
      if (becomes_static(*o)) make_static(o->v);
  for (IC *p = first_ic; p; p = p->next) {
    if (p->code != IC_ADDRESS || !(p->q1.flags & OP_VAR) || !p->q1.v || p->q1.v->storage_class != SC_STATIC) continue;
    if (p->q1.flags & DREFOBJ) continue;
    int ptype = p->typf2;
    p->code = IC_MOVE;
    p->q1.flags = (p->q1.flags & ~(OP_REG | OP_SCRATCH)) | VARADR;
    p->typf = ptype;
    p->typf2 = 0;
    p->q2 = operand{};
    p->q2.val.vmax = sizetab[type_code_of(ptype) <= MAX_TYPE ? type_code_of(ptype) : T_NPOINTER];
  }
}
