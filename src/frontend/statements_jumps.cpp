// Jumps and labels: goto, continue, break, return (with the conversion of
// the value and structure results), labeled statements, and the function's
// label list with its checks at the end of the body.
#include <cstring>

#include "frontend/declaration_function.h"
#include "frontend/declaration_symbols.h"
#include "frontend/expr_node.h"
#include "frontend/keywords.h"
#include "frontend/parse_expr.h"
#include "frontend/statements.h"
#include "frontend/token_stream.h"
#include "frontend/type_expr.h"
#include "ic/lower.h"
#include "machines/target.h"
#include "main/diag.h"
#include "supp/ic.h"
#include "supp/memory.h"
#include "supp/types.h"

using namespace stmt_detail;

namespace {

constexpr int MSG_SEMICOLON_EXPECTED = 54;
constexpr int MSG_LABEL_EMPTY = 130;
constexpr int MSG_LABEL_REDEFINED = 131;
constexpr int MSG_GOTO_WITHOUT_LABEL = 144;
constexpr int MSG_CONTINUE_OUTSIDE_LOOP = 145;
constexpr int MSG_BREAK_OUTSIDE = 146;
constexpr int MSG_LABEL_UNDEFINED = 147;
constexpr int MSG_LABEL_UNUSED = 148;
constexpr int MSG_RETURNS_VALUE = 155;
constexpr int MSG_RETURNS_NOTHING = 156;
constexpr int MSG_KEYWORD = 216;
constexpr int MSG_AUTO_ADDRESS = 224;
constexpr int MSG_VOID_RETURNS_VOID = 225;

// The copy takes the terminating zero along, so a four-letter name occupies five bytes. The result
// belongs to the label entry and is released by free_label_list.
char *copy_name(const char *name) {
  size_t n = std::strlen(name);
  auto *s = static_cast<char *>(mymalloc(n + 1));
  std::memcpy(s, name, n + 1);
  return s;
}

// The successor is read before its entry is freed. The name map must be emptied too, since its
// values point at the entries just released.
void free_label_list() {
  for (LabelEntry *e = statements.labels; e;) {
    LabelEntry *next = e->next;
    myfree(e->name);
    myfree(e);
    e = next;
  }
  statements.labels = statements.last_label = nullptr;
  statements.named.clear();
}

// Shared by continue and break. A target of 0 means no enclosing construct set one: the message is
// given, no branch is made, and the semicolon is still read.
void jump(int label, int missing_message) {
  advance();
  if (label) emit_branch(IC_BRA, label);
  else error(missing_message);
  expect(tok_semicolon, MSG_SEMICOLON_EXPECTED);
}

// ---- return ---------------------------------------------------------------------------------

bool automatic_object(const ExprNode *n) {
  while (n && (n->kind == IC_DREF_STRUCT || n->kind == IC_FIRST_ELEMENT)) n = n->left;
  // Once member and element accesses are stripped, only a plain identifier with a variable counts.
  // Any other node that ends the walk gives false.
  if (!n || n->kind != IC_IDENTIFIER || !n->o.v) return false;
  int sc = n->o.v->storage_class;
  return sc == SC_AUTO || sc == SC_REGISTER;
}

// &a, or &a as the pointer operand of + or -, with a automatic.
bool automatic_address(const ExprNode *n) {
  // One addition or subtraction is looked through, and just its left operand. For (&a + 1) + 2 the
  // left side is again an addition, so the answer is false.
  if (n->kind == IC_ADDI2P || n->kind == IC_SUBIFP) n = n->left;
  return n && (n->kind == IC_ADDRESS || n->kind == IC_ADDRESS_ARRAY) && automatic_object(n->left);
}

bool is_void(const type_desc *t) { return t && type_code_of(t->flags) == T_VOID; }

// The value of a void function's return: lowered for its side effects only.
void void_function_value(ExprNode *e) {
  // An expression that fails typing is not lowered; return_statement frees the tree in either
  // case.
  if (!type_expression(e, nullptr)) return;
  error(is_void(e->ntyp) ? MSG_VOID_RETURNS_VOID : MSG_RETURNS_VALUE);
  lower_void(e);
}

// The byte count travels in the constant field of q2, which gets no operand flags here. typf2
// carries the alignment for a move and is 0 for a set-return.
void append_result_ic(int code, int typf, int typf2, const operand &value, int64_t size, const operand *target) {
  IC *p = new_IC();
  p->code = code;
  p->typf = typf;
  p->typf2 = typf2;
  p->q1 = value;
  p->q2.val.vmax = size;
  if (target) p->z = *target;
  append_ic(p);
}

// A structure or union: through the hidden result pointer when there is one.
void aggregate_result(ExprNode *e, const type_desc *rt) {
  lower_expr(e, 0, 0);
  int typf = ic_type_word(rt);
  int64_t size = type_size(rt);
  var_desc *pointer = statements.result_pointer;
  if (!pointer) {
    operand reg{};
    reg.reg = return_register(rt);
    append_result_ic(IC_SETRETURN, typf, 0, e->o, size, &reg);
    return;
  }
  // DREFOBJ makes the destination the memory the pointer variable refers to, not the variable
  // itself; dtyp is the pointer's own type word.
  operand target{};
  target.flags = OP_VAR | DREFOBJ;
  target.v = pointer;
  target.dtyp = pointer->vtyp ? ic_type_word(pointer->vtyp) : 0;
  append_result_ic(IC_MOVE, typf, static_cast<int>(type_align(rt)), e->o, size, &target);
}

void scalar_result(ExprNode *e, const type_desc *rt) {
  int typf = ic_type_word(rt);
  lower_value(e, typf);
  operand reg{};  // names the register; no operand of the IC
  reg.reg = return_register(rt);
  int code = type_code_of(typf);
  // The bound keeps a type code beyond MAX_TYPE from indexing past the size table; such a result
  // gets size 0.
  append_result_ic(IC_SETRETURN, typf, 0, e->o, code <= MAX_TYPE ? sizetab[code] : 0, &reg);
}

// Lowers the value but never frees the tree, which stays with return_statement. The address check
// needs the typed tree, so it follows type_expression.
void return_value(ExprNode *e, const type_desc *rt) {
  if (!rt) {  // outside a function definition
    if (type_expression(e, nullptr)) lower_void(e);
    return;
  }
  if (is_void(rt)) {
    void_function_value(e);
    return;
  }
  // Typing must succeed before the assignment check reads the tree. If either fails, no result is
  // set, yet return_statement still branches to the exit label.
  if (!type_expression(e, rt) || !check_assignment(rt, e)) return;
  if (automatic_address(e)) error(MSG_AUTO_ADDRESS);
  if (is_struct_or_union_code(type_code_of(rt->flags))) aggregate_result(e, rt);
  else scalar_result(e, rt);
}

}  // namespace

namespace stmt_detail {

// ---- labels -------------------------------------------------------------------------------------

LabelEntry *new_label_entry(const char *name) {
  // The raw memory is overwritten with a default entry, so number, flags and switch_id start at 0
  // and next is null. The caller assigns the label number.
  auto *e = static_cast<LabelEntry *>(mymalloc(sizeof(LabelEntry)));
  *e = LabelEntry{};
  // The entry needs its own copy because goto_statement passes a name held in a local buffer.
  e->name = name ? copy_name(name) : nullptr;
  // Appending at the tail keeps the order of first mention, which check_labels follows for its
  // messages.
  if (statements.last_label) statements.last_label->next = e;
  else statements.labels = e;
  statements.last_label = e;
  return e;
}

// Whichever comes first, goto or label, creates the entry and its number; the other finds the same
// one. A forward goto can therefore branch to a label not yet placed.
LabelEntry *named_label(const char *name) {
  auto found = statements.named.find(name);
  if (found != statements.named.end()) return found->second;
  LabelEntry *e = new_label_entry(name);
  e->number = new_label();
  statements.named.emplace(e->name, e);
  return e;
}

void labeled_statement(const char *name) {
  if (!name[0]) {
    error(MSG_LABEL_EMPTY);
  } else {
    LabelEntry *e = named_label(name);
    if (e->flags & LABEL_DEFINED) error(MSG_LABEL_REDEFINED, name);
    e->flags |= LABEL_DEFINED;
    // Code after a return or goto may be dead, but a label can be jumped to, so generation resumes
    // here.
    emit_reachable_label(e->number);
  }
  statement_after_label();
}

// ---- jumps ----------------------------------------------------------------------------------------

void goto_statement() {
  advance();
  current_definition.has_goto = true;
  if (!at_kind(tok_name)) {
    error(MSG_GOTO_WITHOUT_LABEL);
    // Skips one wrong token so that the semicolon can match: in "goto 5;" the 5 is dropped. A
    // semicolon, closing brace or end of input is left in place.
    if (!at_kind(tok_semicolon) && !at_kind(tok_rbrace) && !end_of_input) advance();
  } else {
    char name[IDENTIFIER_BUFFER_SIZE];
    copy_identifier(name, false);
    // A keyword gets no label entry, so check_labels does not report it a second time as
    // undefined.
    if (is_keyword(name)) {
      error(MSG_KEYWORD, name);
    } else {
      LabelEntry *e = named_label(name);
      e->flags |= LABEL_USED;
      emit_branch(IC_BRA, e->number);
    }
    advance();
  }
  expect(tok_semicolon, MSG_SEMICOLON_EXPECTED);
}

// A switch replaces the break target but leaves this one alone, so continue inside a switch within
// a loop still reaches the loop.
void continue_statement() { jump(statements.context.continue_label, MSG_CONTINUE_OUTSIDE_LOOP); }

void break_statement() { jump(statements.context.break_label, MSG_BREAK_OUTSIDE); }

void return_statement() {
  advance();
  const type_desc *rt = current_definition.return_type;
  if (at_kind(tok_semicolon)) {
    if (!is_void(rt)) error(MSG_RETURNS_NOTHING);
  } else if (ExprNode *e = expression()) {
    // Set before the value is checked, so it records that an expression was written even if it is
    // then rejected.
    current_definition.return_with_value = true;
    return_value(e, rt);
    free_expression(e);
  }
  expect(tok_semicolon, MSG_SEMICOLON_EXPECTED);
  // Every return leaves through the one exit label, after the result has been put in place.
  emit_branch(IC_BRA, current_definition.exit_label);
}

}  // namespace stmt_detail

// ---- the list ---------------------------------------------------------------------------------------

void reset_labels() { free_label_list(); }

void check_labels() {
  for (const LabelEntry *e = statements.labels; e; e = e->next) {
    // Case and default entries are marked defined but never used, and a case has no name, so they
    // must not reach the tests below.
    if (e->switch_id) continue;
    if (!(e->flags & LABEL_DEFINED)) error(MSG_LABEL_UNDEFINED, e->name);
    else if (!(e->flags & LABEL_USED)) error(MSG_LABEL_UNUSED, e->name);
  }
  free_label_list();
}
