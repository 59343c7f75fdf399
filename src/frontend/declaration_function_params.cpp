// Parameters of a function definition: the prototype's entries, or the
// identifier list with the old-style declarations between `)` and `{`; each
// becomes a variable of level 1 with its parameter-area offset or its
// arrival register.  An old-style float parameter arrives as double.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "frontend/declaration.h"
#include "frontend/declaration_function.h"
#include "frontend/declaration_symbols.h"
#include "frontend/expr_node.h"
#include "frontend/token_stream.h"
#include "ic/lower.h"
#include "machines/target.h"
#include "main/diag.h"
#include "main/settings.h"
#include "supp/ic.h"
#include "supp/types.h"

using namespace decl_detail;

namespace {

constexpr int MSG_NO_PARAMETER = 37;
constexpr int MSG_REDECLARED_PARAMETER = 69;
constexpr int MSG_PARAMETER_STORAGE_CLASS = 122;
constexpr int MSG_CONFLICTS_WITH_PROTOTYPE = 123;
constexpr int MSG_PARAMETER_DEFAULTS_TO_INT = 124;
constexpr int MSG_NO_SPECIFIER = 125;
constexpr int MSG_NO_DECLARATION_SPECIFIERS = 35;
constexpr int MSG_NO_DECLARATOR = 126;
constexpr int MSG_REG_IN_OLD_STYLE = 219;

struct parameter {
  const char *name;   // file-level identifier string
  type_desc *type;    // owned; nullptr until declared (old style)
  int storage_class;  // 0 or SC_REGISTER
  int reg;            // __reg register, 0: none
};

type_desc *adjusted_type(type_desc *t) {
  int c = type_code_of(t->flags);
  if (c == T_ARRAY) {
    type_desc *element = t->next;
    t->next = nullptr;
    int quals = t->flags & (Q_CONST | Q_VOLATILE | Q_RESTRICT);
    freetyp(t);
    return new_type(pointer_kind_of_type(element) | quals, element);
  }
  if (c == T_FUNCTION) return new_type(pointer_kind_of_type(t), t);
  return t;
}

// ---- old-style declarations ----------------------------------------------------------
parameter *find_parameter(std::vector<parameter> &list, const char *name) {
  for (parameter &p : list)
    if (std::strcmp(p.name, name) == 0) return &p;
  return nullptr;
}

void declare_old_style_name(std::vector<parameter> &list, const char *name, type_desc *t, const DeclSpec &ds) {
  parameter *p = find_parameter(list, name);
  if (!p) {
    error(MSG_NO_PARAMETER, name);
    freetyp(t);
    return;
  }
  if (p->type) {
    error(MSG_REDECLARED_PARAMETER, name);
    freetyp(t);
    return;
  }
  p->type = adjusted_type(t);
  p->storage_class = ds.storage_class == SC_REGISTER ? SC_REGISTER : 0;
}

// One declaration between `)` and `{`; false when nothing could be read.
bool old_style_declaration(std::vector<parameter> &list) {
  if (at_static_assertion()) {
    static_assertion(false);
    return true;
  }
  DeclSpec ds;
  decl_specifiers(ds);
  if (!ds.any_specifier) {
    error(MSG_NO_SPECIFIER);
    if (!at_identifier() && !at_kind(tok_star) && !at_kind(tok_lparen)) return false;
  }
  if (ds.storage_class && ds.storage_class != SC_REGISTER) error(MSG_PARAMETER_STORAGE_CLASS);
  if (ds.reg) error(MSG_REG_IN_OLD_STYLE);
  bool named = false;
  if (at_kind(tok_semicolon)) {
    error(MSG_NO_DECLARATOR);
  } else {
    for (;;) {
      char name[IDENTIFIER_BUFFER_SIZE];
      type_desc *t = declarator(base_type_of(ds), name);
      if (!name[0]) {
        error(MSG_NO_DECLARATOR);
        freetyp(t);
      } else {
        named = true;
        declare_old_style_name(list, name, t, ds);
      }
      if (!accept(tok_comma)) break;
    }
  }
  freetyp(ds.type);
  // Without its `;` the declaration still ends here when what follows is
  // the next declaration or the body; anything else is an error.  A name
  // that neither specifiers nor a declarator took would be read again.
  if (accept(tok_semicolon)) return true;
  error(54);
  if (at_kind(tok_lbrace) || (at_identifier() && (ds.any_specifier || named))) return true;
  error(MSG_NO_DECLARATION_SPECIFIERS);
  return false;
}

void read_old_style_declarations(std::vector<parameter> &list) {
  while (!end_of_input && !at_kind(tok_lbrace)) {
    if (!old_style_declaration(list)) {
      // Nothing sensible here: go on at the body.
      while (!end_of_input && !at_kind(tok_lbrace)) advance();
    }
  }
  for (parameter &p : list) {
    if (p.type) continue;
    error(MSG_PARAMETER_DEFAULTS_TO_INT);
    p.type = new_type(T_INT, nullptr);
  }
}

// The type a caller passes for an old-style parameter (default promotions).
type_desc *promoted_copy(const type_desc *t) {
  type_desc *c = clone_typ(t);
  int code = type_code_of(c->flags);
  if (code == T_FLOAT) c->flags = (c->flags & ~TYPE_MASK) | T_DOUBLE;
  else if (code == T_CHAR || code == T_SHORT || code == T_ENUM) c->flags = T_INT | (c->flags & (Q_CONST | Q_VOLATILE));
  return c;
}

int prototype_parameter_count(const struct_desc *sd) {
  int n = sd->count;
  if (n > 0 && sd->members[n - 1].type && type_code_of(sd->members[n - 1].type->flags) == T_VOID) --n;
  return n;
}

bool same_ignoring_qualifiers(const type_desc *a, const type_desc *b) {
  constexpr int QUALS = Q_CONST | Q_VOLATILE | Q_RESTRICT;
  type_desc *x = clone_typ(a), *y = clone_typ(b);
  x->flags &= ~QUALS;
  y->flags &= ~QUALS;
  bool same = compatible_types(x, y);
  freetyp(x);
  freetyp(y);
  return same;
}

void check_against_prototype(const std::vector<parameter> &list, const type_desc *ftype) {
  const struct_desc *sd = ftype->exact;
  if (!sd || sd->count == 0) return;
  bool conflict = prototype_parameter_count(sd) != static_cast<int>(list.size());
  for (size_t i = 0; !conflict && i < list.size(); ++i) {
    type_desc *promoted = promoted_copy(list[i].type);
    conflict = !same_ignoring_qualifiers(promoted, sd->members[i].type);
    freetyp(promoted);
  }
  if (conflict) error(MSG_CONFLICTS_WITH_PROTOTYPE);
}

// ---- variables ------------------------------------------------------------------------
int storage_word(const parameter &p, int arrival) {
  int word = (p.storage_class == SC_REGISTER ? SC_REGISTER : SC_AUTO) | ADD_VAR_PARAMETER | ADD_VAR_ASSIGNED;
  if (arrival) word |= ADD_VAR_REG_PARAMETER;
  return word;
}

var_desc *add_parameter(const parameter &p, type_desc *t, int arrival) {
  var_desc *v = add_var(p.name, t, storage_word(p, arrival), nullptr);
  if (arrival) v->reg = -arrival;  // the arrival register, not an assignment
  return v;
}

// A float of an old-style definition on the stack: the slot holds a double
// (an unnamed parameter); the named float is a local converted from it on
// entry.  The conversion is lowered like any other, so that without the
// optimizer it calls the run-time routine where the code generator names one.
void add_float_from_stack_double(const parameter &p, type_desc *declared) {
  var_desc *slot = add_var("", new_type(T_DOUBLE, nullptr), storage_word(p, 0), nullptr);
  slot->alt_name = const_cast<char *>(p.name);
  var_desc *local = add_var(p.name, declared, SC_AUTO | ADD_VAR_ASSIGNED, nullptr);
  local->flags |= V_FLOAT_AS_DOUBLE;
  operand from{};
  from.flags = OP_VAR;
  from.v = slot;
  ExprNode *value = operand_node(&from, T_DOUBLE);
  convert_result(value, T_FLOAT);
  IC *ic = new_IC();
  ic->code = IC_MOVE;
  ic->typf = T_FLOAT;
  ic->q1 = value->o;
  ic->q2.val.vmax = type_size(declared);
  ic->z.flags = OP_VAR;
  ic->z.v = local;
  append_ic(ic);
  free_tree(value);
}

// Where an argument travels depends only on its position and its promoted
// type, so an old-style definition receives its parameters where a
// prototyped one with the promoted parameter types would, whether or not its
// callers see a prototype.
void declare_old_style(std::vector<parameter> &list, type_desc *ftype, arg_state &state) {
  for (parameter &p : list) {
    type_desc *passed = promoted_copy(p.type);
    int arrival = argument_register(&state, passed, 0, ftype);
    freetyp(passed);
    if (type_code_of(p.type->flags) != T_FLOAT) {
      add_parameter(p, p.type, arrival);
    } else if (arrival) {
      add_parameter(p, p.type, arrival)->flags |= V_FLOAT_AS_DOUBLE;
    } else {
      add_float_from_stack_double(p, p.type);
    }
    p.type = nullptr;
  }
}

void declare_prototyped(std::vector<parameter> &list, type_desc *ftype, arg_state &state) {
  for (parameter &p : list) {
    int arrival = p.reg ? p.reg : argument_register(&state, p.type, 0, ftype);
    add_parameter(p, p.type, arrival);
    p.type = nullptr;
  }
}

std::vector<parameter> copy_entries() {
  std::vector<parameter> list;
  int n = last_parameter_count();
  ParamEntry *e = last_parameters();
  for (int i = 0; i < n && e; ++i)
    list.push_back(parameter{e[i].name, e[i].type ? clone_typ(e[i].type) : nullptr, e[i].storage_class, e[i].reg});
  return list;
}

// A result that the back end returns through memory: the caller passes the
// address of the object as the first argument (in the first argument
// register or at the start of the parameter area), so the pointer is
// declared, unnamed, before the written parameters.
var_desc *declare_result_pointer(type_desc *ftype, arg_state &state) {
  const type_desc *rt = ftype ? ftype->next : nullptr;
  if (!rt || type_code_of(rt->flags) == T_VOID || return_register(rt) != 0) return nullptr;
  type_desc *pointer = new_type(pointer_kind_of_type(rt), clone_typ(rt));
  int arrival = argument_register(&state, pointer, 0, ftype);
  parameter p{empty_identifier, nullptr, 0, 0};
  var_desc *v = add_parameter(p, pointer, arrival);
  v->flags |= V_USED;
  return v;
}

}  // namespace

namespace function_detail {

var_desc *declare_parameters(type_desc *ftype) {
  std::vector<parameter> list = copy_entries();
  arg_state state{};
  var_desc *result_pointer = declare_result_pointer(ftype, state);
  if (last_parameters_old_style()) {
    read_old_style_declarations(list);
    check_against_prototype(list, ftype);
    declare_old_style(list, ftype, state);
  } else {
    declare_prototyped(list, ftype, state);
  }
  for (parameter &p : list) freetyp(p.type);
  return result_pointer;
}

}  // namespace function_detail
