// Conversions between types and the library calls that the lowering makes
// for operations the target does with runtime routines.
#include <cstring>

#include "frontend/declaration_symbols.h"
#include "frontend/expr_node.h"
#include "frontend/type_expr.h"
#include "ic/lower.h"
#include "machines/target.h"
#include "main/diag.h"
#include "supp/ic.h"
#include "supp/memory.h"
#include "supp/types.h"

using namespace lower_detail;

namespace {

operand convert_constant(const operand &o, int from, int to) {
  operand c = o;
  const_record r{};
  write_constant(&r, to, read_constant(o.val, from), from);
  c.val = r;
  return c;
}

// A floating value converted to _Bool is 1 whenever it is not zero (0.5
// too), which a conversion through int would lose: the value is tested and
// 1 or 0 materialized.
operand floating_truth_value(const operand &o, int from, int to) {
  int nonzero = new_label(), end = new_label();
  gen_test(&o, from, IC_BNE, nonzero);
  return zero_or_one(nonzero, end, to);
}

bool is_bool(int typf) { return type_code_of(typf) == T_CHAR && (typf & Q_BOOL); }

bool floating_and_small(int a, int b) {
  int ca = type_code_of(a), cb = type_code_of(b);
  return is_float_code(ca) && (cb == T_CHAR || cb == T_SHORT);
}

type_desc *type_of_word(int typf) {
  type_desc *t = new_typ();
  t->flags = typf;
  if (is_pointer_code(type_code_of(typf))) {
    t->next = new_typ();
    t->next->flags = T_VOID;
  }
  return t;
}

// The prototype of a runtime routine: from the code generator's table, or,
// for a name that its rules build without declaring it, from the operands'
// type words (the call passes such a routine's arguments on the stack).
struct routine_prototype {
  int result_type;
  int arg_count;
  int arg_type[2];
  int arg_reg[2];
};

routine_prototype prototype_of_routine(const char *name, int result_typf, const ExprNode *arg1,
                                       const ExprNode *arg2) {
  routine_prototype p{};
  if (const runtime_routine *r = find_runtime_routine(name)) {
    p.result_type = r->result_type;
    p.arg_count = r->arg_count;
    for (int i = 0; i < r->arg_count && i < 2; ++i) {
      p.arg_type[i] = r->arg_type[i];
      p.arg_reg[i] = r->arg_reg[i];
    }
    return p;
  }
  p.result_type = result_typf ? ic_word(result_typf) : T_INT;
  for (const ExprNode *a : {arg1, arg2}) {
    if (!a) continue;
    if (!a->ntyp) ierror(0);
    p.arg_type[p.arg_count++] = ic_word(a->ntyp->flags) & (TYPE_MASK | Q_UNSIGNED);
  }
  return p;
}

// The function variable of a runtime routine, declared on first use.
var_desc *routine_variable(const char *name, int result_typf, const ExprNode *arg1, const ExprNode *arg2) {
  if (var_desc *v = find_ext_var(name)) return v;
  routine_prototype r = prototype_of_routine(name, result_typf, arg1, arg2);
  type_desc *ft = new_typ();
  ft->flags = T_FUNCTION;
  ft->next = type_of_word(r.result_type);
  struct_desc *sd = new_struct_desc(r.arg_count + 1);
  for (int i = 0; i < r.arg_count; ++i) {
    sd->members[i].identifier = empty_identifier;
    sd->members[i].type = type_of_word(r.arg_type[i]);
    sd->members[i].reg = r.arg_reg[i];
  }
  sd->members[r.arg_count].identifier = empty_identifier;
  sd->members[r.arg_count].type = type_of_word(T_VOID);
  ft->exact = add_sd(sd, T_FUNCTION);
  set_sd_complete(sd);
  var_desc *v = add_var(name, ft, SC_EXTERN, nullptr);
  v->nesting = 0;
  v->flags |= V_LIBRARY;
  return v;
}

}  // namespace

namespace lower_detail {

operand convert_operand(const operand &o, int from, int to) {
  from = ic_word(from);
  to = ic_word(to);
  int f = type_code_of(from), t = type_code_of(to);
  if (is_constant_operand(o)) return convert_constant(o, from, to);
  if (f == t) return o;
  if (is_bool(to) && is_float_code(f)) return floating_truth_value(o, from, to);
  if (opt_on() && !must_convert(from, to, 0)) return o;
  if (floating_and_small(from, to) || floating_and_small(to, from))
    return convert_operand(convert_operand(o, from, T_INT), T_INT, to);
  if (!opt_on()) {
    if (const char *name = library_routine(IC_CONVERT, to, from)) return library_operation(name, o, from, nullptr, 0, to);
  }
  operand z = scratch_operand(to);
  append(IC_CONVERT, to, &o, nullptr, &z, from);
  return z;
}

}  // namespace lower_detail

ExprNode *operand_node(const operand *o, int typf) {
  ExprNode *n = new_node(NODE_REINTERPRET, nullptr, nullptr);
  n->ntyp = type_of_word(typf);
  n->o = *o;
  return n;
}

ExprNode *lower_library_call(const char *name, ExprNode *arg1, ExprNode *arg2, int result_typf) {
  var_desc *v = routine_variable(name, result_typf, arg1, arg2);
  ExprNode *fn = new_node(IC_IDENTIFIER, nullptr, nullptr);
  fn->identifier = v->identifier;
  ExprNode *call = new_node(IC_CALL, fn, nullptr);
  if (arg1) add_argument(call, arg1);
  if (arg2) add_argument(call, arg2);
  // A declaration of the routine's name in the source that does not fit the
  // call has been reported by the typing; nothing is generated.
  if (!type_expression(call, nullptr)) {
    free_tree(call);
    return nullptr;
  }
  lower_expr(call, 0, 0);
  return call;
}
