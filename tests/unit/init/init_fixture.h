// Initializer tests: source text through the real preprocessor and token
// stream, a tiny stand-in expression parser behind the initializer hooks
// (numbers are constants, `&name` an address constant, other names run-time
// values of their variable's type, adjacent string literals one string node
// of their raw characters, `"..."[n]` an element of one), and type builders.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "frontend/declaration.h"
#include "frontend/declaration_init.h"
#include "frontend/declaration_symbols.h"
#include "frontend/expr_node.h"
#include "frontend/token_stream.h"
#include "machines/target.h"
#include "main/diag.h"
#include "main/settings.h"
#include "supp/ic.h"
#include "supp/memory.h"
#include "supp/types.h"

constexpr int TEST_C99_FEATURES = 0x5900F | 0x2100;

// Owns the variables, types and structures built through its helpers and frees them in TearDown.
// Lists returned by parse belong to the test, which must free them or attach them to a variable's
// `clist`.
struct InitTest : testing::Test {
  // The hooks are static functions without an object argument and find the running fixture here.
  inline static InitTest *current = nullptr;
  std::map<std::string, var_desc *> vars;
  std::vector<type_desc *> types;
  std::vector<struct_desc *> structs;
  // Standard error of the latest capturing parse, replaced by each such call.
  std::string messages;
  // Counts trees handed to the initializer code and not yet freed. TearDown expects 0, so a leaked
  // tree fails the test.
  int live_trees = 0;

  void SetUp() override {
    // A static local, so the target is set up once per process however many tests run.
    static bool started = (target_init(), true);
    (void)started;
    current = this;
    diag_reset();
    diag.max_errors = 0;
    c99_mode = true;
    // Starting from an empty set keeps hooks of an earlier test from surviving where none is
    // assigned below.
    init_hooks = init_expression_hooks{};
    init_hooks.parse = fake_parse;
    init_hooks.constant_value = fake_constant;
    init_hooks.address_constant = fake_address;
    init_hooks.type_of = [](ExprNode *n) -> const type_desc * { return n->ntyp; };
    init_hooks.lower = fake_lower;
    init_hooks.free_tree = fake_free;
    symbol_hook.free_clist = free_clist;  // templates are variables of the symbol tables
    free_IC(first_ic);
    first_ic = last_ic = nullptr;
    enter_file_scope();  // designators parse their constants with the real expression parser
  }
  void TearDown() override {
    // Runs while symbol_hook.free_clist is still installed, since the symbol tables may hold
    // variables with initializer lists.
    reset_symbols();
    free_IC(first_ic);
    first_ic = last_ic = nullptr;
    for (auto &[name, v] : vars) release_var(v);
    // Frees single nodes without following `next`, because the nodes of a chain built with type()
    // are each registered here.
    for (type_desc *t : types) myfree(t);
    for (struct_desc *sd : structs) {
      for (int i = 0; i < sd->count; ++i) myfree(sd->members[i].identifier);
      myfree(sd->members);
      myfree(sd);
    }
    // Checked after the variables are released, as their lists can still hold trees, and before
    // the hooks that free those trees are removed.
    EXPECT_EQ(live_trees, 0);
    init_hooks = init_expression_hooks{};
    symbol_hook = symbol_hooks{};
    current = nullptr;
  }
  static void release_var(var_desc *v) {
    free_clist(v->clist);
    myfree(v->identifier);
    myfree(v);
  }

  // ---- types (freed by the fixture; chains are not shared between nodes) ----
  type_desc *type(int flags, type_desc *next = nullptr, int64_t size = 0) {
    type_desc *t = static_cast<type_desc *>(mymalloc(sizeof(type_desc)));
    *t = type_desc{};
    t->flags = flags;
    t->next = next;
    t->size = size;
    types.push_back(t);
    return t;
  }
  // A length of 0 makes an open array; parsing an initializer then stores the found length in the
  // type.
  type_desc *array(type_desc *element, int64_t n) { return type(T_ARRAY, element, n); }
  struct member_def {
    const char *name;
    type_desc *type;
    // The defaults, -1 and 0, describe an ordinary member. Bit-fields give their first bit and
    // width, so {3, 5} covers bits 3 to 7.
    int bit_offset = -1, bit_width = 0;
  };
  // Copies the names but shares the member types, so one type can appear in several records. An
  // empty name makes an anonymous member or an unnamed bit-field.
  type_desc *record(int code, std::vector<member_def> members) {
    struct_desc *sd = new_struct_desc(static_cast<int>(members.size()));
    for (size_t i = 0; i < members.size(); ++i) {
      struct_member &m = sd->members[i];
      m.identifier = mystrdup(members[i].name);
      m.type = members[i].type;
      m.align = type_align(m.type);
      m.bit_offset = members[i].bit_offset;
      m.bit_width = members[i].bit_width;
    }
    structs.push_back(sd);
    type_desc *t = type(code);
    t->exact = sd;
    return t;
  }

  var_desc *var(const char *name, type_desc *t, int storage_class = SC_STATIC) {
    var_desc *v = new_var_record(storage_class == SC_AUTO ? 1 : 0, 1, "t.c", nullptr);
    v->identifier = mystrdup(name);
    v->vtyp = t;
    v->storage_class = storage_class;
    vars[name] = v;
    return v;
  }

  // Parses the initializer `text` for `t`; diagnostics land in `messages`.
  // Without `capture` the messages go to standard error (death tests).
  InitEntry *parse(const std::string &text, type_desc *t, bool automatic = false, bool capture = true) {
    // The added semicolon is the token on which the initializer has to stop. The string must stay
    // alive until the unit is released.
    std::string source = text + " ;";
    pp_init_globals();
    pp_start_unit_text(source.data(), source.size(), "t.c", TEST_C99_FEATURES);
    token_stream_start_unit(nullptr, nullptr, nullptr, nullptr);
    // The parser examines the current token, so the first one has to be loaded before
    // initializer() is called.
    next_token();
    if (capture) testing::internal::CaptureStderr();
    InitEntry *list = initializer(t, automatic);
    if (capture) messages = testing::internal::GetCapturedStderr();
    // Holds for rejected input too: after a diagnostic the parser must still have reached the
    // semicolon.
    EXPECT_TRUE(decl_detail::at_kind(tok_semicolon)) << "initializer not consumed up to ';' in: " << text;
    pp_release_unit();
    return list;
  }

  // ---- the stand-in expression parser ----
  static ExprNode *fake_parse() {
    using namespace decl_detail;
    if (at_kind(tok_string)) return fake_string();
    bool negative = accept(tok_minus);
    auto *n = new ExprNode{};
    if (at_kind(tok_number)) {
      n->kind = IC_CONSTANT;
      // Base 0 also accepts hexadecimal and octal spellings.
      n->val.vmax = std::strtoll(current_token.text.c_str(), nullptr, 0) * (negative ? -1 : 1);
    } else if (at_kind(tok_char)) {
      n->kind = IC_CONSTANT;
      // The token text includes the quotes, so the character is at position 1: 'a' gives 97.
      n->val.vmax = current_token.text.size() > 1 ? current_token.text[1] : 0;
    } else if (at_kind(tok_and) || at_identifier()) {
      // accept steps over the `&`, so from here on the current token is the name in both forms.
      n->kind = accept(tok_and) ? IC_ADDRESS : IC_IDENTIFIER;
      auto it = current->vars.find(current_token.text);
      if (!at_identifier() || it == current->vars.end()) {
        // A failed parse returns no tree and is not counted, which keeps live_trees balanced.
        delete n;
        return nullptr;
      }
      n->o.v = it->second;
      n->ntyp = it->second->vtyp;
    } else {
      delete n;
      return nullptr;
    }
    advance();
    ++current->live_trees;
    return n;
  }
  // Adjacent literals joined, characters taken as they stand (no escapes).
  static ExprNode *fake_string() {
    using namespace decl_detail;
    std::string chars;
    for (; at_kind(tok_string); advance()) {
      const std::string &text = current_token.text;
      size_t open = text.find('"');
      // Searching for the quote skips a prefix: for L"ab" `open` is 1 and the length 5 - 1 - 2 =
      // 2, leaving ab.
      chars += text.substr(open + 1, text.size() - open - 2);
    }
    auto *n = new ExprNode{};
    n->kind = IC_STRING;
    // One more than the characters, for the terminator. The fixture owns this type, so it outlives
    // the node.
    n->ntyp = current->array(current->type(T_CHAR), static_cast<int64_t>(chars.size()) + 1);
    InitEntry **tail = &n->cl;
    // The bound is inclusive: the extra round appends the terminating 0, so "ab" becomes 97, 98,
    // 0.
    for (size_t i = 0; i <= chars.size(); ++i) {
      *tail = static_cast<InitEntry *>(mymalloc(sizeof(InitEntry)));
      **tail = InitEntry{};
      (*tail)->idx = static_cast<int64_t>(i);
      (*tail)->val = make_int_constant(i < chars.size() ? chars[i] : 0, T_CHAR);
      tail = &(*tail)->next;
    }
    ++current->live_trees;
    if (!accept(tok_lbracket)) return n;
    // "..."[n]: a character (a constant, for these tests)
    auto *element = new ExprNode{};
    element->kind = IC_CONSTANT;
    size_t i = at_kind(tok_number) ? std::strtoull(current_token.text.c_str(), nullptr, 0) : 0;
    element->val.vmax = i < chars.size() ? chars[i] : 0;
    accept(tok_number);
    accept(tok_rbracket);
    // Freeing the string takes its count back before the element is counted, so one live tree
    // remains. An index past the end has already given 0.
    fake_free(n);
    ++current->live_trees;
    return element;
  }
  static bool fake_constant(ExprNode *n, const type_desc *target, const_record *out) {
    if (n->kind != IC_CONSTANT) return false;
    *out = make_int_constant(n->val.vmax, target->flags);
    return true;
  }
  static bool fake_address(ExprNode *n, var_desc **object, int64_t *offset) {
    if (n->kind != IC_ADDRESS) return false;
    *object = n->o.v;
    *offset = 0;
    return true;
  }
  static void fake_lower(ExprNode *n, const type_desc *, operand *result) {
    *result = operand{};
    result->flags = OP_VAR;
    result->v = n->o.v;
  }
  static void fake_free(ExprNode *n) {
    --current->live_trees;
    // A string node owns its character list; the variable of an identifier or address node belongs
    // to the fixture.
    if (n->kind == IC_STRING) free_clist(n->cl);
    delete n;
  }
};

// "index=value" per entry (sub-lists in braces, trees as "tree"), blank separated.
inline std::string dump(const InitEntry *list, int typf = T_INT) {
  std::string s;
  for (; list; list = list->next) {
    if (!s.empty()) s += ' ';
    s += std::to_string(list->idx) + "=";
    // A sub-list is tested first, then a tree; `val` is read when neither is present. Markers
    // stored in `idx` are printed as numbers, so a whole-object copy shows up as -2.
    if (list->other) s += "{" + dump(list->other, typf) + "}";
    else if (list->tree) s += "tree";
    else {
      load_constant(&list->val, typf);
      s += std::to_string(mirrors.vmax);
    }
  }
  return s;
}
