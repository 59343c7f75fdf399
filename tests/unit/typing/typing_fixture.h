// Set-up of the typing tests: the real 65816 tables, fresh symbol tables at
// file scope, the optional warnings switched on, and a small builder for
// types, variables and untyped trees as the parser would make them.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "frontend/declaration_symbols.h"
#include "frontend/expr_node.h"
#include "frontend/type_expr.h"
#include "machines/target.h"
#include "main/diag.h"
#include "main/settings.h"
#include "supp/initlist.h"
#include "supp/memory.h"
#include "supp/types.h"

// Runs the typing pass on hand-built trees and keeps what it printed. A test builds types and
// untyped nodes with the static helpers, then passes a tree to `check` or `assign`, which type it
// while stderr is captured and leave the text in `messages` for `said`. The typed tree can then be
// read through `value`, `word` or `show`. Trees handed over belong to the fixture and are freed in
// TearDown, while types given to `assign` last until the destructor, so a test frees neither.
class Typing : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The static flag outlives a suite, so target_init runs once per process even when several
    // suites derive from this fixture.
    static bool started = false;
    if (!started) {
      target_init();
      started = true;
    }
  }
  void SetUp() override {
    diag_reset();
    diag.max_errors = 0;
    for (const char *n : {"=79", "=81", "=161", "=162", "=166", "=167", "=362"}) warn_handler(n);
    debug_mask = 0;
    mask_opt = false;
    fp_associative = false;
    typing = typing_state{};
    symbol_hook = symbol_hooks{};
    // Has to follow the reset of symbol_hook on the line above, which would wipe it.
    symbol_hook.free_clist = free_flat_list;
    init_external_identifiers(1000);
    reset_symbols();
    enter_file_scope();
  }
  // Initializers of the enumeration constants the tests declare.
  static void free_flat_list(InitEntry *l) {
    while (l) {
      // The link is read before myfree releases the entry that holds it.
      InitEntry *next = l->next;
      myfree(l);
      l = next;
    }
  }
  void TearDown() override {
    for (ExprNode *t : trees) free_tree(t);
    trees.clear();
    // Captured and thrown away, so that messages printed while the symbols are dropped stay out of
    // the test output.
    testing::internal::CaptureStderr();
    reset_symbols();
    testing::internal::GetCapturedStderr();
    mask_opt = false;
    fp_associative = false;
    debug_mask = 0;
    symbol_hook = symbol_hooks{};
  }

  // ---- types ----
  static type_desc *ty(int flags, type_desc *next = nullptr) {
    type_desc *t = new_typ();
    t->flags = flags;
    t->next = next;
    return t;
  }
  // The pointer's flags are derived from the pointee, so a test gets the kind that suits the type
  // without naming it.
  static type_desc *ptr(type_desc *to) { return ty(pointer_kind_of_type(to), to); }
  static type_desc *array(type_desc *of, int64_t n) {
    type_desc *t = ty(T_ARRAY, of);
    t->size = n;
    return t;
  }
  struct member_spec {
    const char *name;
    type_desc *type;
    int bit_offset = -1, bit_width = 0;
  };
  static type_desc *record(int kind, std::vector<member_spec> members) {
    struct_desc *sd = add_sd(new_struct_desc(static_cast<int>(members.size())), kind);
    for (size_t i = 0; i < members.size(); ++i) {
      struct_member &m = sd->members[i];
      m.identifier = mystrdup(members[i].name);
      m.type = members[i].type;
      m.align = type_align(m.type);
      m.bit_offset = members[i].bit_offset;
      m.bit_width = members[i].bit_width;
    }
    // Called after the loop, once every member has its type, alignment and bit-field data.
    set_sd_complete(sd);
    type_desc *t = ty(kind);
    t->exact = sd;
    return t;
  }
  // Function type; `variadic` leaves out the closing void of a prototype,
  // `prototype` false makes an old-style type.
  static type_desc *function(type_desc *ret, std::vector<type_desc *> params, bool variadic = false,
                             bool prototype = true) {
    // Two parameters give 3 entries, the last one void; variadic gives 2. An empty prototype gives
    // 1, a lone void. An old-style type gives 0 and ignores `params`.
    int count = prototype ? static_cast<int>(params.size()) + (variadic ? 0 : 1) : 0;
    struct_desc *sd = add_sd(new_struct_desc(count), T_FUNCTION);
    for (int i = 0; i < count; ++i) {
      struct_member &m = sd->members[i];
      m.identifier = empty_identifier;
      m.type = i < static_cast<int>(params.size()) ? params[i] : ty(T_VOID);
      m.align = 1;
    }
    set_sd_complete(sd);
    type_desc *t = ty(T_FUNCTION, ret);
    t->exact = sd;
    return t;
  }
  static var_desc *var(const char *name, type_desc *t, int sc = SC_STATIC) { return add_var(name, t, sc, nullptr); }

  // ---- trees ----
  static ExprNode *id(const char *name) {
    ExprNode *n = new_node(IC_IDENTIFIER, nullptr, nullptr);
    n->identifier = add_identifier(name, static_cast<int>(std::strlen(name)));
    return n;
  }
  static ExprNode *num(int64_t v, int typf = T_INT) {
    ExprNode *n = new_node(IC_CONSTANT, nullptr, nullptr);
    n->ntyp = ty(typf);
    n->val = make_int_constant(v, typf);
    return n;
  }
  static ExprNode *fnum(double d, int typf = T_DOUBLE) {
    ExprNode *n = new_node(IC_CONSTANT, nullptr, nullptr);
    n->ntyp = ty(typf);
    // The value reaches store_constant through shared state and not as an argument, so these two
    // calls must stay together in this order.
    set_mirrors_double(d);
    store_constant(&n->val, typf);
    return n;
  }
  static ExprNode *str(const std::string &s) {
    ExprNode *n = new_node(IC_STRING, nullptr, nullptr);
    // The terminator counts: "ab" gives an array of 3 and entries with idx 0, 1 and 2, the last
    // holding 0.
    n->ntyp = array(ty(T_CHAR), static_cast<int64_t>(s.size()) + 1);
    n->ntyp->flags |= Q_STRINGCONST;
    // `link` is the slot that receives the next entry, so the list grows in order and the head
    // needs no special case.
    InitEntry **link = &n->cl;
    for (size_t i = 0; i <= s.size(); ++i) {
      auto *e = static_cast<InitEntry *>(mymalloc(sizeof(InitEntry)));
      *e = InitEntry{};
      e->idx = static_cast<int64_t>(i);
      // The unsigned char cast keeps bytes from 0x80 up from turning negative before they are
      // mapped to the target's character set.
      e->val = make_int_constant(i < s.size() ? target_char(static_cast<unsigned char>(s[i])) : 0, T_CHAR);
      *link = e;
      link = &e->next;
    }
    return n;
  }
  static ExprNode *op(int kind, ExprNode *l, ExprNode *r = nullptr) { return new_node(kind, l, r); }
  static ExprNode *member(ExprNode *s, const char *name) {
    ExprNode *m = new_node(IC_MEMBER, nullptr, nullptr);
    m->identifier = add_identifier(name, static_cast<int>(std::strlen(name)));
    return op(IC_DREF_STRUCT, s, m);
  }
  static ExprNode *index(ExprNode *a, ExprNode *i) { return op(IC_DREF_POINTER, op(IC_ADD, a, i)); }
  // `l` is both the target and the left operand of the inner operation, so one node hangs in two
  // places and a change to it shows in both.
  static ExprNode *compound(int kind, ExprNode *l, ExprNode *r) { return op(IC_SETADD, l, op(kind, l, r)); }
  static ExprNode *cast(type_desc *t, ExprNode *l) {
    ExprNode *n = op(IC_CAST, l);
    n->ntyp = t;
    return n;
  }
  static ExprNode *call(ExprNode *f, std::vector<ExprNode *> args) {
    ExprNode *n = op(IC_CALL, f);
    for (ExprNode *a : args) add_argument(n, a);
    return n;
  }

  // Types the tree (kept for freeing); messages in `messages`.
  int check(ExprNode *tree, const type_desc *context = nullptr) {
    // Stored before typing, so the tree is freed even when typing fails. Pass each tree once.
    trees.push_back(tree);
    fflush(stderr);
    testing::internal::CaptureStderr();
    int ok = type_expression(tree, context);
    // Runs after a failure too; the result still reports type_expression alone.
    decay(tree);
    fflush(stderr);
    messages = testing::internal::GetCapturedStderr();
    return ok;
  }
  // Assignment of a typed tree to an object of type t.
  int assign(type_desc *t, ExprNode *tree) {
    // Each entry is freed by the destructor, so every call needs a type of its own. The context
    // given to `check` is not kept.
    owned_types.push_back(t);
    trees.push_back(tree);
    fflush(stderr);
    testing::internal::CaptureStderr();
    int ok = type_expression(tree, t);
    decay(tree);
    // Skipped when typing failed, so the messages then come from typing and decay alone.
    ok = ok && check_assignment(t, tree);
    fflush(stderr);
    messages = testing::internal::GetCapturedStderr();
    return ok;
  }
  bool said(const std::string &text) const { return messages.find(text) != std::string::npos; }

  static int64_t value(const ExprNode *n) {
    host_value v = read_constant(n->val, n->ntyp->flags);
    // The result is signed, so an unsigned 64-bit value above the int64_t maximum comes out
    // negative: all bits set reads as -1.
    return (n->ntyp->flags & Q_UNSIGNED) ? static_cast<int64_t>(v.u) : v.s;
  }
  static double fvalue(const ExprNode *n) { return read_constant(n->val, n->ntyp->flags).d; }
  static int word(const ExprNode *n) { return n->ntyp->flags & (TYPE_MASK | Q_UNSIGNED); }

  // Compact form: (kind operands...), constants as values, names as names.
  static std::string show(const ExprNode *n) {
    if (!n) return "-";
    if (n->kind == IC_IDENTIFIER) return n->identifier;
    if (n->kind == IC_CONSTANT || n->kind == IC_PCONSTANT) {
      if (is_float_code(type_code_of(n->ntyp->flags))) return std::to_string(fvalue(n));
      return (n->kind == IC_PCONSTANT ? "#" : "") + std::to_string(value(n));
    }
    if (n->kind == IC_STRING) return "\"\"";
    std::string s = "(";
    s += node_kind_name(n->kind);
    // A nonzero offset is added to the kind name, as in "+4"; a zero offset prints nothing.
    if ((n->kind == IC_ADDRESS || n->kind == IC_ADDRESS_ARRAY || n->kind == IC_DREF_STRUCT) && n->val.vmax)
      s += "+" + std::to_string(n->val.vmax);
    if (n->left) s += " " + show(n->left);
    // The member node of a structure access is left out; the offset stands for it.
    if (n->right && n->kind != IC_DREF_STRUCT) s += " " + show(n->right);
    for (const ArgEntry *a = n->alist; a; a = a->next) s += " " + show(a->arg);
    return s + ")";
  }

  std::vector<ExprNode *> trees;
  std::vector<type_desc *> owned_types;
  std::string messages;

 public:
  // Runs after TearDown, so these types outlive the trees that were checked against them.
  ~Typing() override {
    for (type_desc *t : owned_types) freetyp(t);
  }
};
