// Hand-built IC lists for the flow-graph tests: the ICs are linked directly
// (append_ic would already simplify them), and dumps are read back as text.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "main/diag.h"
#include "main/settings.h"
#include "opt/flow.h"
#include "opt/opt.h"
#include "supp/ic.h"
#include "supp/types.h"

namespace flowtest {

// The name pointer is stored without a copy, so pass a string literal or storage that outlives the
// descriptor.
inline var_desc *local_var(const char *name, int64_t offset, int storage = SC_AUTO, int nesting = 1) {
  static std::vector<var_desc *> all;   // live for the whole test program
  auto *v = new var_desc{};
  v->identifier = const_cast<char *>(name);
  v->storage_class = storage;
  v->nesting = nesting;
  v->offset = offset;
  v->index = -1;
  all.push_back(v);
  return v;
}

// The operand points at the shared descriptor, so a later change to the variable, such as its
// index, is seen by every IC that names it.
inline operand var_op(var_desc *v) {
  operand o{};
  o.flags = OP_VAR;
  o.v = v;
  return o;
}
inline operand const_op(int64_t c) {
  operand o{};
  o.flags = OP_CONST;
  o.val.vmax = c;
  return o;
}

// Appends at the tail. An empty list is recognised by last_ic being null, so a test that frees its
// list must clear both pointers before it links again.
inline IC *link(IC *p) {
  p->prev = last_ic;
  p->next = nullptr;
  if (last_ic) last_ic->next = p;
  else first_ic = p;
  last_ic = p;
  return p;
}

inline IC *label(int l) {
  IC *p = new_IC();
  p->code = IC_LABEL;
  p->typf = l;
  return link(p);
}
inline IC *branch(int code, int l) {
  IC *p = new_IC();
  p->code = code;
  p->typf = l;
  return link(p);
}
inline IC *op(int code, operand q1, operand q2, operand z) {
  IC *p = new_IC();
  p->code = code;
  p->typf = T_INT;
  p->q1 = q1;
  p->q2 = q2;
  p->z = z;
  return link(p);
}
// The size, 2, travels as a bare number in q2.val.vmax with no operand flag set.
inline IC *move(operand q1, operand z) {
  operand size{};
  size.val.vmax = 2;
  return op(IC_MOVE, q1, size, z);
}
inline IC *compare(operand a, operand b) { return op(IC_COMPARE, a, b, operand{}); }
inline IC *test(operand a) { return op(IC_TEST, a, operand{}, operand{}); }
inline IC *simple(int code) {
  IC *p = new_IC();
  p->code = code;
  return link(p);
}

// The rewind between writing and reading is required on a stream open for both.
inline std::string dump_list() {
  FILE *f = std::tmpfile();
  print_ic_list(f, first_ic);
  std::string s;
  std::rewind(f);
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
  std::fclose(f);
  return s;
}

// The fallthrough pointer also joins a block that ends in bra to the block after it, so this walk
// yields the blocks in list order, not in execution order.
inline std::vector<flowgraph *> blocks(flowgraph *g) {
  std::vector<flowgraph *> v;
  for (; g; g = g->fallthrough) v.push_back(g);
  return v;
}

inline std::vector<int> predecessor_indexes(const flowgraph *b) {
  std::vector<int> v;
  for (const flowlist *e = b->predecessors; e; e = e->next) v.push_back(e->graph->index);
  return v;
}

// Fresh list, settings and module state for every test.
class FlowTest : public ::testing::Test {
 protected:
  void SetUp() override { reset(); }
  // Frees whatever list is still linked. A test that has already freed its own must null first_ic
  // first, or the ICs are freed twice.
  void TearDown() override {
    free_IC(first_ic);
    reset();
  }
  // Only drops the list pointers and frees nothing, so the owner of the list has to call free_IC
  // beforehand.
  static void reset() {
    first_ic = last_ic = nullptr;
    debug_mask = 0;
    disable_mask = 0;
    optflags = 0;
    opt_state = opt_driver_state{};
    flow_state = flow_state_t{};
    diag_reset();
  }
};

}  // namespace flowtest
