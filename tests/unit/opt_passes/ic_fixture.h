// IC lists built by hand for the optimizer's passes: variables of a function
// body, operands, ICs linked without append_ic's own rewrites, and the dump.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "frontend/declaration_symbols.h"
#include "machines/target.h"
#include "main/diag.h"
#include "main/function_info.h"
#include "main/settings.h"
#include "opt/opt.h"
#include "supp/ic.h"
#include "supp/memory.h"
#include "supp/types.h"

// print_ic_list writes to a FILE, so the text goes through a temporary file and is read back into
// a string. An empty list gives an empty string.
inline std::string dump_list() {
  FILE *f = std::tmpfile();
  print_ic_list(f, first_ic);
  // C requires a repositioning call between writing to a stream and reading from it.
  std::rewind(f);
  std::string s;
  for (int c; (c = std::fgetc(f)) != EOF;) s += static_cast<char>(c);
  std::fclose(f);
  return s;
}

// Sets up empty symbol tables and an empty IC list for each test. Globals are owned by the vector
// below and ICs by the list from first_ic. Tests that walk a table call TearDown and SetUp
// themselves for each row, so the pair has to work repeatedly within one test.
class IcFixture : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { target_init(); }

  void SetUp() override {
    diag_reset();
    reset_symbols();
    enter_file_scope();
    enter_block();
    first_ic = last_ic = nullptr;
    current_weight = 1;
    debug_mask = 0;
    disable_mask = 0;
    no_alias_opt = false;
    opt_state.warn_suspicious_loop = true;
  }

  void TearDown() override {
    for (var_desc *g : globals) {
      freetyp(g->vtyp);
      if (g->fi) free_fi(g->fi);
      myfree(g);
    }
    globals.clear();
    debug_mask = 0;
    disable_mask = 0;
    no_alias_opt = false;
    // The lists hang off the ICs, so they are freed while the chain can still be walked; free_IC
    // follows.
    for (IC *p = first_ic; p; p = p->next) {
      myfree(p->change_list);
      myfree(p->use_list);
      myfree(p->call_list);
    }
    free_IC(first_ic);
    first_ic = last_ic = nullptr;
    // The operand builders do not set V_USED, so both flags are set here for the block and file
    // levels before reset_symbols runs.
    for (var_desc *v = first_var(1); v; v = v->next) v->flags |= V_USED | V_ASSIGNED;
    for (var_desc *v = first_var(0); v; v = v->next) v->flags |= V_USED | V_ASSIGNED;
    reset_symbols();
  }

  // The builders are public: tables of cases call them from lambdas.
 public:
  // Types are chained from the outside in: a pointer to int is type(T_NPOINTER, type(T_INT)).
  static type_desc *type(int flags, type_desc *next = nullptr) {
    type_desc *t = new_typ();
    t->flags = flags;
    t->next = next;
    return t;
  }
  // Locals get frame offsets in the order of creation, which the expected dumps rely on: two ints
  // x and y print as 0+0(FP) and 0+2(FP).
  static var_desc *local(const char *name, int typf = T_INT) {
    return add_var(name, type(typf), SC_AUTO | ADD_VAR_ASSIGNED, nullptr);
  }
  static var_desc *local_pointer(const char *name, int target = T_INT) {
    return add_var(name, type(T_NPOINTER, type(target)), SC_AUTO | ADD_VAR_ASSIGNED, nullptr);
  }
  static var_desc *local_of(const char *name, type_desc *t) { return add_var(name, t, SC_AUTO | ADD_VAR_ASSIGNED, nullptr); }

  // A file-scope object (or function) of this test.
  var_desc *global(const char *name, type_desc *t, int sc = SC_EXTERN) {
    var_desc *v = new_var_record(0, 1, "t.c", nullptr);
    // TearDown does not free the name, so it must outlive the variable; string literals do.
    v->identifier = const_cast<char *>(name);
    v->storage_class = sc;
    v->vtyp = t;
    globals.push_back(v);
    return v;
  }
  std::vector<var_desc *> globals;

  // The offset counts bytes, not elements: the second int of an array is at offset 2.
  static operand var(var_desc *v, int64_t offset = 0) {
    operand o{};
    o.flags = OP_VAR;
    o.v = v;
    o.val.vmax = offset;
    return o;
  }
  static operand scratch(var_desc *v) {
    operand o = var(v);
    o.flags |= OP_SCRATCH;
    return o;
  }
  static operand dref(var_desc *p) {
    operand o = var(p);
    o.flags |= DREFOBJ;
    // The pointer's own type is used for the access, with a near pointer as the fallback for a
    // variable without a type.
    o.dtyp = p->vtyp ? p->vtyp->flags : T_NPOINTER;
    return o;
  }
  static operand address(var_desc *v, int64_t offset = 0) {
    operand o = var(v, offset);
    o.flags |= VARADR;
    return o;
  }
  static operand c(int64_t value, int typf = T_INT) {
    operand o{};
    o.flags = OP_CONST;
    o.val = make_int_constant(value, typf);
    return o;
  }
  static operand none() { return operand{}; }

  // Links a new IC at the end of the list as it is (no append_ic rewrites).
  static IC *ic(int code, int typf, const operand &q1, const operand &q2, const operand &z, int typf2 = 0) {
    IC *p = new_IC();
    p->code = code;
    p->typf = typf;
    p->typf2 = typf2;
    p->q1 = q1;
    p->q2 = q2;
    p->z = z;
    p->line = 1;
    p->prev = last_ic;
    if (last_ic) last_ic->next = p;
    else first_ic = p;
    last_ic = p;
    return p;
  }
  static IC *move(const operand &q1, const operand &z, int typf = T_INT) {
    operand size{};
    int c = type_code_of(typf);
    // A move carries its size in q2. The type code indexes sizetab, giving 2 for int; codes above
    // MAX_TYPE get size 0.
    size.val.vmax = c <= MAX_TYPE ? sizetab[c] : 0;
    return ic(IC_MOVE, typf, q1, size, z);
  }
  // Labels and branches keep the label number in the typf field.
  static IC *label(int l) { return ic(IC_LABEL, l, none(), none(), none()); }
  static IC *branch(int code, int l) { return ic(code, l, none(), none(), none()); }
};
