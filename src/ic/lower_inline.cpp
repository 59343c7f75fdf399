// Inlining of a direct call of a function that carries inline code: the
// arguments go into copies of the callee's parameters and a renumbered copy
// of the callee's ICs, working on copies of its variables, replaces the call.
#include <cstdio>
#include <cstring>
#include <vector>

#include "frontend/declaration_symbols.h"
#include "frontend/expr_node.h"
#include "ic/lower.h"
#include "ic/scratch.h"
#include "main/diag.h"
#include "main/function_info.h"
#include "main/settings.h"
#include "supp/ic.h"
#include "supp/types.h"

using namespace lower_detail;

namespace {

// Expands a direct call in place. inline_call gives the automatic and register variables in the
// callee's saved_vars fresh temporaries, noted in their inline_copy fields, and moves the
// converted arguments into the parameters' copies. copy_body then clones the callee's ICs,
// renumbers their labels, redirects variable operands through inline_copy and appends the clones
// to the current list. The inline_copy fields are shared state for one expansion: they must be set
// before the body is copied and cleared after it.
constexpr int64_t DEBUG_OPT_TRACE = 1024;

// Pairs argument i with a saved variable by the parameter's name. The result is null for an
// argument past the last parameter and for an unnamed parameter.
var_desc *parameter_copy(const var_desc *callee, int i) {
  const struct_desc *params = callee->vtyp ? callee->vtyp->exact : nullptr;
  if (!params || i >= params->count) return nullptr;
  const char *name = params->members[i].identifier;
  if (!name || !*name) return nullptr;
  for (var_desc *v = callee->fi->saved_vars; v; v = v->next)
    if (v->identifier && std::strcmp(v->identifier, name) == 0) return v->inline_copy;
  return nullptr;
}

void map_operand(operand *o) {
  if ((o->flags & OP_VAR) && o->v && o->v->inline_copy) o->v = o->v->inline_copy;
}

// Depends on the order of the IC codes: those from IC_LABEL to IC_BRA carry a label number in
// typf.
bool is_label_ic(const IC *p) { return p->code >= IC_LABEL && p->code <= IC_BRA; }

// Links p in at the end of the current list as it is (the copy is already
// simplified).
void link_copy(IC *p) {
  p->next = nullptr;
  p->prev = last_ic;
  if (last_ic) last_ic->next = p;
  else first_ic = p;
  last_ic = p;
  ++ic_count;
}

void copy_body(const function_info *fi, const operand &result, int result_typf, const type_desc *rt) {
  int lowest = 0, highest = -1;
  for (IC *p = fi->inline_code; p; p = p->next) {
    if (!is_label_ic(p)) continue;
    if (highest < lowest) lowest = highest = p->typf;
    lowest = p->typf < lowest ? p->typf : lowest;
    highest = p->typf > highest ? p->typf : highest;
  }
  // Reserves as many new labels as the callee's range spans, which needs new_label to count up by
  // one. With callee labels 5 to 9 and a first new label of 20, four more are taken, shift is 15,
  // and 9 becomes 24.
  int shift = 0;
  if (highest >= lowest) {
    int first = new_label();
    for (int i = lowest + 1; i <= highest; ++i) new_label();
    shift = first - lowest;
  }
  IC *copy = clone_ic_list(fi->inline_code);
  while (copy) {
    IC *p = copy;
    // Must be read before link_copy, which clears p->next.
    copy = copy->next;
    if (is_label_ic(p)) p->typf += shift;
    map_operand(&p->q1);
    map_operand(&p->q2);
    map_operand(&p->z);
    p->line = current_line;
    p->file = current_file;
    // Operands are already mapped here, so q1 names the caller-side copy of the returned value.
    if (p->code == IC_SETRETURN) {
      if (result.flags) {
        p->code = IC_MOVE;
        p->typf = result_typf;
        p->q2 = operand{};
        p->q2.val.vmax = rt ? type_size(rt) : 0;
        p->typf2 = rt && is_struct_or_union_code(type_code_of(rt->flags)) ? static_cast<int>(type_align(rt)) : 0;
        p->z = result;
      } else {
        p->code = IC_NOP;
        p->q1 = p->q2 = p->z = operand{};
      }
    }
    link_copy(p);
  }
}

}  // namespace

namespace lower_detail {

bool inline_call(ExprNode *call, var_desc *callee) {
  function_info *fi = callee ? callee->fi : nullptr;
  // The refusals come before any IC or temporary is made, so false leaves the call untouched.
  if (!fi || !fi->inline_code || (fi->flags & FI_NOINLINE) || cross_module || ic_suppressed) return false;
  if (!(optflags & LOWER_OPT_INLINE)) return false;
  bool trace = (debug_mask & DEBUG_OPT_TRACE) != 0;
  if (trace) std::printf("inlining call to <%s>\n", callee->identifier);
  for (var_desc *v = fi->saved_vars; v; v = v->next) {
    if (trace) std::printf("%s(%ld)/%p\n", v->identifier, static_cast<long>(v->offset), static_cast<void *>(v));
    // Static locals stay shared by every expansion; automatics are per call.
    if (v->storage_class == SC_AUTO || v->storage_class == SC_REGISTER)
      v->inline_copy = new_temporary(v->vtyp->flags, v->vtyp);
  }
  int i = 0;
  for (ArgEntry *a = call->alist; a; a = a->next, ++i) {
    var_desc *copy = parameter_copy(callee, i);
    lower_expr(a->arg, 0, 0);
    // An argument without a parameter copy is still lowered for its side effects; only its value
    // is dropped.
    if (!copy) {
      release_result(&a->arg->o);
      continue;
    }
    convert_result(a->arg, copy->vtyp->flags);
    operand target{};
    target.flags = OP_VAR;
    target.v = copy;
    move_to(a->arg->o, target, ic_word(copy->vtyp->flags), copy->vtyp);
  }
  const type_desc *rt = call->ntyp;
  int rtypf = node_word(call);
  // For a void call the flags stay 0, which tells copy_body to turn each IC_SETRETURN into a NOP.
  operand result{};
  if (rt && type_code_of(rtypf) != T_VOID)
    result = is_struct_or_union_code(type_code_of(rtypf)) ? temporary_operand(rt) : new_scratch_temporary(rtypf, rt);
  copy_body(fi, result, rtypf, rt);
  for (var_desc *v = fi->saved_vars; v; v = v->next) v->inline_copy = nullptr;
  call->o = result;
  return true;
}

}  // namespace lower_detail
