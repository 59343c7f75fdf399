// switch statements: the controlling value, the body generated into a list
// of its own, case and default labels, and the dispatch (compares in
// ascending order of the case values) placed in front of the body.
#include <algorithm>
#include <cstring>
#include <vector>

#include "frontend/declaration_symbols.h"
#include "frontend/expr_node.h"
#include "frontend/parse_expr.h"
#include "frontend/statements.h"
#include "frontend/token_stream.h"
#include "frontend/type_expr.h"
#include "ic/calls.h"
#include "ic/lower.h"
#include "ic/scratch.h"
#include "machines/target.h"
#include "main/diag.h"
#include "main/settings.h"
#include "supp/ic.h"
#include "supp/types.h"

using namespace stmt_detail;

namespace {

constexpr int MSG_COLON_EXPECTED = 70;
constexpr int MSG_CASE_WITHOUT_SWITCH = 132;
constexpr int MSG_CASE_NOT_CONSTANT = 133;
constexpr int MSG_CASE_NOT_INTEGER = 134;
constexpr int MSG_EMPTY_SWITCH = 137;
constexpr int MSG_SWITCH_TYPE = 138;
constexpr int MSG_MULTIPLE_DEFAULTS = 139;
constexpr int MSG_DEFAULT_WITHOUT_SWITCH = 150;
constexpr int MSG_DUPLICATE_CASES = 201;

constexpr int64_t OPT_ON_BIT = LOWER_OPT_ON;

// ---- the controlling value --------------------------------------------------------------

// The type the values are compared in: integer promotion when the code
// generator cannot compare the narrower type.
int compare_type(int typf) {
  int code = type_code_of(typf);
  if ((code == T_CHAR || code == T_SHORT) && !narrow_op_ok(IC_COMPARE, typf))
    return statement_type_word(promote(typf));
  return typf;
}

struct switch_value {
  operand o{};       // compared with every case; absent after an error
  int typf = T_INT;
  int reg = 0;       // scratch register kept during the body, 0: none
};

bool scratch_register_operand(const operand &o) {
  return (o.flags & (OP_REG | OP_SCRATCH | OP_VAR | DREFOBJ)) == (OP_REG | OP_SCRATCH);
}

// Types and lowers the expression; the value ends up in a scratch register
// that stays reserved, or in a fresh temporary.
switch_value controlling_value(ExprNode *e) {
  switch_value sv;
  if (!e) {
    error(MSG_EMPTY_SWITCH);
    return sv;
  }
  if (!type_expression(e, nullptr)) {
    free_expression(e);
    return sv;
  }
  int typf = e->ntyp ? statement_type_word(e->ntyp->flags) : 0;
  if (!is_integer_code(type_code_of(typf))) {
    error(MSG_SWITCH_TYPE);
    free_expression(e);
    return sv;
  }
  sv.typf = compare_type(typf);
  lower_expr(e, 0, 0);
  if (sv.typf != typf) convert_result(e, sv.typf);
  operand value = e->o;
  free_expression(e);
  if (scratch_register_operand(value)) {
    sv.reg = value.reg;
    sv.o = value;
    sv.o.flags &= ~OP_SCRATCH;  // read by every compare; released after the last
    return sv;
  }
  sv.o.flags = OP_VAR;
  sv.o.v = new_temporary(sv.typf, nullptr);
  IC *p = new_IC();
  p->code = IC_MOVE;
  p->typf = sv.typf;
  p->q1 = value;
  p->q2.val.vmax = sizetab[type_code_of(sv.typf)];
  p->z = sv.o;
  append_ic(p);
  return sv;
}

// ---- the dispatch ---------------------------------------------------------------------------

bool case_less(const LabelEntry *a, const LabelEntry *b, int typf) {
  host_value x = read_constant(a->case_value, typf), y = read_constant(b->case_value, typf);
  return (typf & Q_UNSIGNED) ? x.u < y.u : x.s < y.s;
}

bool case_equal(const LabelEntry *a, const LabelEntry *b, int typf) {
  return !case_less(a, b, typf) && !case_less(b, a, typf);
}

operand case_constant(const LabelEntry *c) {
  operand k{};
  k.flags = OP_CONST;
  k.val = c->case_value;
  return k;
}

// compare value,k; beq label -- through the runtime routine when the code
// generator cannot compare the type itself and the optimizer will not ask.
void compare_and_branch(const switch_value &sv, const LabelEntry *c) {
  operand k = case_constant(c);
  IC *p = new_IC();
  p->code = IC_COMPARE;
  const char *routine = (optflags & OPT_ON_BIT) ? nullptr : library_routine(IC_COMPARE, sv.typf, sv.typf);
  if (routine) {
    operand result{};
    gen_libcall(routine, &sv.o, sv.typf, &k, sv.typf, &result);
    p->typf = T_INT;
    p->q1 = result;
    p->q2.flags = OP_CONST;
    p->q2.val = make_int_constant(0, T_INT);
  } else {
    p->typf = sv.typf;
    p->q1 = sv.o;
    p->q2 = k;
  }
  append_ic(p);
  emit_branch(IC_BEQ, c->number);
}

void dispatch(const switch_value &sv, std::vector<LabelEntry *> &entries, int exit_label) {
  std::vector<LabelEntry *> cases;
  const LabelEntry *default_entry = nullptr;
  for (LabelEntry *e : entries) {
    if (!(e->flags & LABEL_DEFAULT)) cases.push_back(e);
    else if (default_entry) error(MSG_MULTIPLE_DEFAULTS);
    else default_entry = e;
  }
  int typf = sv.typf;
  std::stable_sort(cases.begin(), cases.end(),
                   [typf](const LabelEntry *a, const LabelEntry *b) { return case_less(a, b, typf); });
  for (size_t i = 0; i < cases.size(); ++i) {
    if (i > 0 && case_equal(cases[i - 1], cases[i], typf)) {
      error(MSG_DUPLICATE_CASES);
      continue;
    }
    if (sv.o.flags) compare_and_branch(sv, cases[i]);
  }
  if (sv.reg) free_register(sv.reg);
  emit_branch(IC_BRA, default_entry ? default_entry->number : exit_label);
}

// Appends a list of ICs (made while the current list was set aside).
void splice(IC *first, IC *last) {
  if (!first) return;
  first->prev = last_ic;
  if (last_ic) last_ic->next = first;
  else first_ic = first;
  last_ic = last;
}

// Whether a case or default label stands inside a switch.
bool inside_switch() { return statements.context.switch_id != 0 && statements.context.cases; }

// `dispatched`: the entry takes part in the dispatch (a case that can never
// match only labels its place in the body).
LabelEntry *switch_label(const char *name, bool dispatched = true) {
  LabelEntry *e = new_label_entry(name);
  e->number = new_label();
  e->flags = LABEL_DEFINED;
  e->switch_id = statements.context.switch_id;
  if (dispatched) statements.context.cases->push_back(e);
  return e;
}

// C compares in the promoted type of the switch value: a case constant that
// a char or short switch value cannot take (300 or -1 for an unsigned char)
// never matches, and must not match the value it would be truncated to.
bool can_match(const ExprNode *k, int switch_typf) {
  int promoted = statement_type_word(promote(switch_typf));
  if (promoted == switch_typf) return true;
  int typf = statement_type_word(k->ntyp->flags);
  const_record wide{}, narrow{}, back{};
  write_constant(&wide, promoted, read_constant(k->val, typf), typf);
  write_constant(&narrow, switch_typf, read_constant(wide, promoted), promoted);
  write_constant(&back, promoted, read_constant(narrow, switch_typf), switch_typf);
  host_value a = read_constant(wide, promoted), b = read_constant(back, promoted);
  return a.s == b.s && a.u == b.u;
}

}  // namespace

namespace stmt_detail {

void switch_statement() {
  position header = token_position();
  advance();
  ExprNode *e = parenthesized(0);
  set_position(header);
  bool dead_before = ic_suppressed;
  switch_value sv = controlling_value(e);
  int exit_label = new_label();
  // The body goes into a list of its own.
  IC *outer_first = first_ic, *outer_last = last_ic;
  first_ic = last_ic = nullptr;
  std::vector<LabelEntry *> entries;
  statement_context saved = statements.context;
  statements.context.break_label = exit_label;
  statements.context.switch_id = ++statements.switch_count;
  statements.context.switch_typf = sv.typf;
  statements.context.cases = &entries;
  // The dispatch that reads the value comes before the body in the list, so the
  // value's register is free while the body is lowered.
  register_set_aside value_register = set_register_aside(sv.reg);
  statement();
  take_register_back(value_register);
  statements.context = saved;
  IC *body_first = first_ic, *body_last = last_ic;
  first_ic = outer_first;
  last_ic = outer_last;
  bool body_end_reachable = !ic_suppressed;
  ic_suppressed = dead_before;
  set_position(header);
  dispatch(sv, entries, exit_label);
  splice(body_first, body_last);
  ic_suppressed = dead_before && !body_end_reachable;
  emit_label(exit_label);
}

void case_label() {
  advance();
  bool in_switch = inside_switch();
  if (!in_switch) error(MSG_CASE_WITHOUT_SWITCH);
  ExprNode *k = conditional_expression();
  bool ok = false;
  if (!k) {
    error(MSG_CASE_NOT_CONSTANT);
  } else if (type_expression(k, nullptr)) {
    int code = k->ntyp ? type_code_of(statement_type_word(k->ntyp->flags)) : 0;
    if (k->kind != IC_CONSTANT) error(MSG_CASE_NOT_CONSTANT);
    else if (!is_integer_code(code)) error(MSG_CASE_NOT_INTEGER);
    else ok = true;
  }
  const_record value{};
  bool matchable = true;
  if (ok && in_switch) {
    matchable = can_match(k, statements.context.switch_typf);
    convert_constant_node(k, statements.context.switch_typf);
    value = k->val;
  }
  if (k) free_expression(k);
  expect(tok_colon, MSG_COLON_EXPECTED);
  if (ok && in_switch) {
    LabelEntry *c = switch_label(nullptr, matchable);
    c->case_value = value;
    emit_reachable_label(c->number);
  }
  statement_after_label();
}

void default_label() {
  advance();
  bool in_switch = inside_switch();
  if (!in_switch) error(MSG_DEFAULT_WITHOUT_SWITCH);
  expect(tok_colon, MSG_COLON_EXPECTED);
  if (in_switch) {
    LabelEntry *d = switch_label("default");
    d->flags |= LABEL_DEFAULT;
    emit_reachable_label(d->number);
  }
  statement_after_label();
}

}  // namespace stmt_detail
