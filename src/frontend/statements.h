// Statements of a function body: each statement is parsed and lowered to ICs
// at once (there is no statement tree).  Labels and their list, the jump
// targets of loops and switches, the switch dispatch, return, loop weights
// and the dead-code (no-code) state.
#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "supp/const.h"

struct type_desc;
struct var_desc;
struct ExprNode;

// ---- parsing ------------------------------------------------------------------------
// One statement at the current token.
void statement();
// `{ ... }` at the current token; the caller has entered the block (and
// leaves it afterwards).  Declarations are read with declaration(DECL_BLOCK).
// The closing brace of a function body (nesting level 1) is consumed as the
// end of an external declaration, so that the end of input may follow it.
void compound_statement();

// ---- a function body ----------------------------------------------------------------
// Called by the function definition right before compound_statement() of the
// body: the statement context starts afresh (no loop, no switch, code is
// generated, loop weight 1, no result pointer).  The return type and the exit
// label are read from current_definition (frontend/declaration_function.h),
// which also receives the flags return_with_value and has_goto.
void start_function_statements();

// The object of a structure or union result: `pointer` is the variable that
// holds the address where the caller wants the result (the hidden result
// pointer); `return e;` then moves the value through it.  nullptr (the
// default): every result goes through "set-return".
void set_result_pointer(var_desc *pointer);

// ---- labels -----------------------------------------------------------------------------
// A label entry of the current function: ordinary labels, and the case and
// default labels of its switch statements.
enum label_flag : int {
  LABEL_DEFINED = 1,
  LABEL_USED = 2,      // target of a goto
  LABEL_DEFAULT = 4,   // a default label
};

struct LabelEntry {
  char *name;              // owned; "default" for a default label, nullptr for a case
  int number;              // label number
  int flags;               // label_flag bits
  int switch_id;           // the switch of a case or default, 0 for ordinary labels
  const_record case_value; // case constant in the representation of the switch type
  LabelEntry *next;
};

// Empties the label list without messages (symbol_hook.reset_labels: a
// function starts).
void reset_labels();
// End of a body: "label <%s> was never defined" for every label used but not
// defined, "label <%s> was never used" for every ordinary label defined but
// never the target of a goto, in the order of first mention; then the list
// is freed (symbol_hook.check_labels; a second call finds it empty).
void check_labels();

// Installs symbol_hook.reset_labels and symbol_hook.check_labels.  Called
// once at start-up.
void connect_statement_hooks();

// ---- state (read by tests and the function definition) -----------------------------
// What a construct saves on entry and restores when it ends.
struct statement_context {
  int continue_label = 0;               // 0: outside any loop
  int break_label = 0;                  // 0: outside any loop or switch
  int switch_id = 0;                    // the innermost switch, 0: none
  int switch_typf = 0;                  // type word of its controlling expression
  std::vector<LabelEntry *> *cases = nullptr;  // case and default entries of that switch
};

struct statement_state {
  statement_context context;
  int switch_count = 0;                 // switch statements begun in this unit (numbers the ids)
  var_desc *result_pointer = nullptr;
  bool else_if = false;                 // an `else if` was seen (for the MISRA checks)
  int depth = 0;                        // statements being parsed inside each other
  // The label list of the function (in the order of first mention) and the
  // ordinary labels by name.
  LabelEntry *labels = nullptr;
  LabelEntry *last_label = nullptr;
  std::unordered_map<std::string, LabelEntry *> named;
};
extern statement_state statements;
// The no-code flag is ic_suppressed of supp/ic.h, the loop weight current_weight.

// Debug bit of the typed-tree trace of expression statements.
constexpr int64_t DEBUG_STATEMENT_TREES = 2;

// ---- shared by the statements files (not for other modules) ------------------------------
namespace stmt_detail {

// Tokens (every test skips white space and pragmas first).
bool at_kind(int kind);
bool at_word(const char *word);     // the current token is the identifier `word`
void advance();                     // next token, then skip white space
bool accept(int kind);
void expect(int kind, int message);
// The source position of the ICs that follow.
struct position {
  int line;
  const char *file;
};
position token_position();
void set_position(const position &p);

// Code.
void emit_branch(int code, int label, int marks = 0);
void emit_label(int label, int marks = 0);  // nothing while the no-code flag is set
void emit_reachable_label(int label);       // clears the no-code flag first
int ic_type_word(const type_desc *t);       // type code (enum as int) and unsigned bit
int statement_type_word(int flags);

// Loop bodies count ten times the weight of the code around them.
struct loop_weight {
  loop_weight();
  ~loop_weight();
  loop_weight(const loop_weight &) = delete;
  loop_weight &operator=(const loop_weight &) = delete;
  int64_t saved;
};

// Controlling expressions of if, while, do and for.
struct condition {
  ExprNode *tree = nullptr;  // typed; nullptr when absent or broken
  bool constant = false;     // decided at compile time: `value`
  bool value = false;
};
// Checks a parsed condition (nullptr: empty): the assignment warning, typing,
// the type (message `type_message`), constant decision.  A broken condition
// comes back without tree and as a constant true one (the body is generated
// without the test).
condition examine_condition(ExprNode *tree, int type_message);
// `( expression )` of if, while, do and switch; `empty_message` for an empty one.
ExprNode *parenthesized(int empty_message);
// Lowers a copy of the condition, or the condition itself (freeing it), with
// the true and false targets.
void lower_condition_copy(const condition &c, int true_label, int false_label);
void lower_condition_last(condition &c, int true_label, int false_label);
bool can_copy(const ExprNode *tree);   // copy_tree keeps everything the lowering needs

// Expression statements (also for-init and for-step): nullptr when there is
// nothing to lower (no side effects: "statement has no effect"; broken).
ExprNode *prepared_expression(ExprNode *tree);
void lower_expression_statement(ExprNode *tree);  // lowers and frees

// The constructs.
void if_statement();
void while_statement();
void do_statement();
void for_statement();
void switch_statement();
void case_label();
void default_label();
void goto_statement();
void continue_statement();
void break_statement();
void return_statement();
void labeled_statement(const char *name);

// Labels.
LabelEntry *named_label(const char *name);  // found or created
LabelEntry *new_label_entry(const char *name);
// The statement after a label, unless the label stands right before `}`.
void statement_after_label();

}  // namespace stmt_detail
