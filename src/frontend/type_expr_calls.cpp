// Typing of identifiers (lookup, implicit declarations, library variant
// references) and of calls against their prototypes.
#include <cstring>

#include "frontend/declaration_symbols.h"
#include "frontend/expr_node.h"
#include "frontend/type_expr.h"
#include "machines/target.h"
#include "main/diag.h"
#include "main/options.h"
#include "main/settings.h"
#include "supp/initlist.h"
#include "supp/memory.h"
#include "supp/types.h"

using namespace typing_detail;

namespace {

// Library functions whose use needs further variants of the C library.
struct variant_references {
  const char *function;
  // Unused slots are null, which the loop over the names has to test for.
  const char *variants[5];
};
const variant_references library_variants[] = {
    {"strtod", {"vfscanf.17"}},
    {"strtof", {"vscanf.17"}},
    {"atof", {"vscanf.17"}},
    {"tmpnam", {"vfprintf.129"}},
    {"fopen", {"__read.2", "__write.2", "stdin.2", "stdout.2", "stderr.2"}},
};

// Called without a prototype, these get an extra message, because their arguments then cannot be
// matched to a parameter list.
const char *const format_functions[] = {"printf", "fprintf", "sprintf", "scanf", "fscanf", "sscanf"};

bool is_format_function(const char *name) {
  for (const char *f : format_functions)
    if (std::strcmp(f, name) == 0) return true;
  return false;
}

// Runs whenever such a function is named, not only when it is called. The storage class test keeps
// a program's own static function of the same name from pulling in the variants.
void reference_library_variants(const var_desc *v) {
  if (option_given(GO_ECPP) || v->storage_class != SC_EXTERN || code_of(v->vtyp) != T_FUNCTION) return;
  for (const variant_references &r : library_variants) {
    if (std::strcmp(r.function, v->identifier) != 0) continue;
    for (const char *name : r.variants)
      if (name) declare_reference(name, nullptr);
  }
}

// Builds an external function returning int with an empty parameter list, so check_arguments
// treats the call as one without prototype and applies the default promotions.
var_desc *declare_implicitly(const char *name) {
  type_desc *t = make_type(T_FUNCTION);
  t->next = make_type(T_INT);
  t->exact = add_sd(new_struct_desc(0), T_FUNCTION);
  set_sd_complete(t->exact);
  var_desc *v = add_var(name, t, SC_EXTERN, nullptr);
  v->nesting = 0;
  return v;
}

bool enumeration_constant(const var_desc *v) { return v->storage_class == SC_STRANGE && v->clist; }

// Converts an argument to `t` (constants in place, others through a cast).
void convert_argument(ExprNode *a, int typf) {
  // Only the type code and the unsigned bit count, so a difference in const or volatile adds no
  // cast.
  if ((a->ntyp->flags & (TYPE_MASK | Q_UNSIGNED)) == (typf & (TYPE_MASK | Q_UNSIGNED))) return;
  if (!is_scalar_code(code_of(a->ntyp)) || !is_scalar_code(type_code_of(typf))) return;
  if (is_constant(a)) {
    convert_constant_node(a, typf);
    return;
  }
  // wrap_node leaves the outer node without a type, so the type must be set after it.
  wrap_node(a, IC_CAST);
  set_type_word(a, typf);
}

bool incomplete_argument(const ExprNode *a) {
  int c = code_of(a->ntyp);
  if (c == T_VOID) return true;
  return is_struct_or_union_code(c) && (!a->ntyp->exact || !sd_complete(a->ntyp->exact));
}

// Decay comes before the completeness test, so an array is judged as the pointer that is really
// passed. A void expression or a structure without body is refused.
int typed_argument(ExprNode *a, const type_desc *ctx) {
  if (!type_node(a, ctx)) return 0;
  decay(a);
  if (incomplete_argument(a)) {
    error(39);
    return 0;
  }
  return 1;
}

// Arguments of a call without prototype, or beyond `...`.
int promoted_argument(ExprNode *a) {
  if (!typed_argument(a, nullptr)) return 0;
  // A bit-field is brought to its value type first, since the promotion below reads the type word.
  // After that char becomes int and float becomes double, while pointers and structures pass
  // unchanged.
  promote_bitfield_value(a);
  if (is_arith_code(code_of(a->ntyp))) convert_argument(a, default_promotion(a->ntyp->flags) & ~Q_VOLATILE);
  return 1;
}

// After decay a function name is an address-of node over the identifier, whereas a pointer
// variable is the identifier itself. Other callees, such as a table element, have no variable and
// yield null.
var_desc *callee_variable(const ExprNode *fn) {
  if (fn->kind == IC_ADDRESS && fn->left && fn->left->kind == IC_IDENTIFIER) return fn->left->o.v;
  if (fn->kind == IC_IDENTIFIER) return fn->o.v;
  return nullptr;
}

int check_arguments(ExprNode *n, const type_desc *ft, const var_desc *callee) {
  const struct_desc *params = ft->exact;
  int ok = 1, sidefx = 0;
  if (!params || params->count == 0) {
    error(162);
    if (callee && is_format_function(callee->identifier)) error(213);
    for (ArgEntry *a = n->alist; a; a = a->next) {
      ok = promoted_argument(a->arg) && ok;
      sidefx |= a->arg->sidefx;
    }
    n->sidefx |= sidefx;
    return ok;
  }
  // A parameter list without `...` ends in a void member. So (int, char) has count 3 and 2 named
  // parameters, (void) has count 1 and none, and (const char *, ...) has count 1 and 1 named.
  bool variadic = code_of(params->members[params->count - 1].type) != T_VOID;
  int named = variadic ? params->count : params->count - 1;
  int i = 0;
  ArgEntry *a = n->alist;
  for (; a && i < named; a = a->next, ++i) {
    const type_desc *pt = params->members[i].type;
    if (!typed_argument(a->arg, short_push ? pt : nullptr)) {
      ok = 0;
      continue;
    }
    // Must precede the conversion, which would replace the argument's own type and leave nothing
    // to check.
    if (!check_assignment(pt, a->arg)) {
      ok = 0;
      continue;
    }
    convert_argument(a->arg, pt->flags & ~(Q_CONST | Q_VOLATILE));
    n->sidefx |= a->arg->sidefx;
  }
  // A wrong number of arguments is reported without changing the result, which depends on the
  // arguments alone. Surplus ones are still typed and promoted below.
  if (i < named) error(83);
  if (a && !variadic) error(345, callee ? callee->identifier : "function");
  for (; a; a = a->next) {
    ok = promoted_argument(a->arg) && ok;
    n->sidefx |= a->arg->sidefx;
  }
  return ok;
}

}  // namespace

namespace typing_detail {

// Looks for an existing external first, so repeated references share one declaration. Without a
// given type a new one is declared as int.
var_desc *declare_reference(const char *name, const type_desc *t) {
  var_desc *v = find_ext_var(name);
  if (!v) {
    v = add_var(name, t ? clone_typ(t) : make_type(T_INT), SC_EXTERN, nullptr);
    v->nesting = 0;
  }
  v->flags |= V_USED;
  return v;
}

// With `callee` set, an undeclared name is declared implicitly instead of being refused; type_call
// sets it for a function called by its plain name.
int type_identifier(ExprNode *n, bool callee) {
  if (!n->identifier) ierror(0);
  var_desc *v = find_var(n->identifier, 0);
  if (!v) {
    if (!callee) {
      error(82, n->identifier);
      return 0;
    }
    error(161, n->identifier);
    v = declare_implicitly(n->identifier);
  }
  // The name is replaced by its int value. This comes before the checks below, which are meant for
  // objects and functions, and the variable is not marked as used.
  if (enumeration_constant(v)) {
    host_value h = read_constant(v->clist->val, T_INT);
    become_constant(n, T_INT, h, T_INT);
    n->ntyp->flags |= Q_CONST;
    return 1;
  }
  if (!v->vtyp || v->storage_class == SC_TYPEDEF) {
    error(82, n->identifier);
    return 0;
  }
  set_type(n, clone_typ(v->vtyp));
  n->o.v = v;
  int c = code_of(v->vtyp);
  n->lvalue = c != T_ARRAY && c != T_FUNCTION;
  n->sidefx = (v->vtyp->flags & Q_VOLATILE) ? 1 : 0;
  v->flags |= V_USED;
  const var_desc *f = typing.current_function;
  // Reports a non-static inline function that refers to a static name of the outermost level.
  if (f && (f->flags & V_INLINE) && f->storage_class != SC_STATIC && v->storage_class == SC_STATIC &&
      v->nesting == 0)
    error(302, n->identifier);
  reference_library_variants(v);
  return 1;
}

int type_call(ExprNode *n) {
  ExprNode *fn = n->left;
  // A plain name goes straight to type_identifier, because only there can it be flagged as a
  // callee.
  int ok = fn->kind == IC_IDENTIFIER ? type_identifier(fn, true) : type_node(fn, nullptr);
  if (!ok) return 0;
  decay(fn);
  const type_desc *pt = fn->ntyp;
  // Decay has turned function names into pointers, so this one test covers direct calls and calls
  // through pointers.
  if (!is_pointer_code(code_of(pt)) || code_of(pt->next) != T_FUNCTION) {
    error(26);
    return 0;
  }
  const type_desc *ft = pt->next;
  var_desc *callee = callee_variable(fn);
  // A call counts as a side effect even when no argument has one.
  n->sidefx = 1;
  if (!check_arguments(n, ft, callee)) return 0;
  set_type(n, clone_typ(ft->next));
  if (n->ntyp) n->ntyp->flags &= ~Q_CONST;
  // Runs last because it needs the typed arguments and may redirect the call.
  if (callee && callee->storage_class == SC_EXTERN && (callee->flags & (V_PRINTFLIKE | V_SCANFLIKE)))
    check_format_call(n, callee);
  return 1;
}

}  // namespace typing_detail
