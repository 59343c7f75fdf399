// Shared set-up of the program-representation tests: the real 65816 tables,
// builders for types, variables and ICs that free what they made, and output
// capture.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "machines/target.h"
#include "main/settings.h"
#include "supp/ic.h"
#include "supp/initlist.h"
#include "supp/memory.h"
#include "supp/types.h"

// Collects what a test builds and frees it at the end.
struct pool {
  // Each chain is released through its head, so a node that hangs below a kept head must not be
  // kept as well, or it would be freed twice.
  std::vector<type_desc *> types;     // chain heads
  std::vector<struct_desc *> structs;
  std::vector<var_desc *> vars;
  std::vector<InitEntry *> entries;

  // The new node is not recorded. The caller has to pass it to keep() or hang it into a chain that
  // is kept.
  type_desc *node(int flags, type_desc *next = nullptr) {
    type_desc *t = new_typ();
    t->flags = flags;
    t->next = next;
    return t;
  }
  // Keeps a chain for freeing; returns it.
  type_desc *keep(type_desc *t) {
    types.push_back(t);
    return t;
  }
  type_desc *scalar(int flags) { return keep(node(flags)); }
  type_desc *array(int64_t n, int element_flags) {
    type_desc *a = node(T_ARRAY, node(element_flags));
    a->size = n;
    return keep(a);
  }
  struct member_spec {
    const char *name;
    type_desc *type;   // owned by the pool already
    int bit_offset = -1;
    int bit_width = 0;
  };
  // Alignment is read from the tables here, once per member, so a test that changes align[] must
  // do so before it builds the aggregate. Names are stored without a copy and must outlive the
  // descriptor; string literals do. A bit_offset of -1 means none was given, since 0 is a valid
  // position.
  struct_desc *members(std::initializer_list<member_spec> list) {
    struct_desc *sd = new_struct_desc(static_cast<int>(list.size()));
    int i = 0;
    for (const member_spec &m : list) {
      sd->members[i].identifier = const_cast<char *>(m.name);
      sd->members[i].type = m.type;
      sd->members[i].align = type_align(m.type);
      sd->members[i].bit_offset = m.bit_offset;
      sd->members[i].bit_width = m.bit_width;
      ++i;
    }
    structs.push_back(sd);
    return sd;
  }
  // The type node and its descriptor go into separate lists, which lets several types share one
  // descriptor that is still freed once.
  type_desc *aggregate(int code, std::initializer_list<member_spec> list) {
    type_desc *t = node(code);
    t->exact = members(list);
    return keep(t);
  }
  var_desc *var(const char *name, int sc, type_desc *t) {
    var_desc *v = new_var_record(1, 1, "t.c", nullptr);
    v->identifier = const_cast<char *>(name);
    v->storage_class = sc;
    v->vtyp = t;
    vars.push_back(v);
    return v;
  }
  // Every entry is recorded on its own, so the destructor frees them one by one and does not
  // follow next.
  InitEntry *entry(int64_t idx, const const_record &val, InitEntry *next = nullptr) {
    auto *e = static_cast<InitEntry *>(mymalloc(sizeof(InitEntry)));
    *e = InitEntry{};
    e->idx = idx;
    e->val = val;
    e->next = next;
    entries.push_back(e);
    return e;
  }
  // Runs when the fixture object is destroyed, after TearDown has restored the size and alignment
  // tables. Identifiers are left alone because the pool does not own them.
  ~pool() {
    for (type_desc *t : types) freetyp(t);
    for (struct_desc *sd : structs) {
      myfree(sd->members);
      myfree(sd);
    }
    for (var_desc *v : vars) myfree(v);
    for (InitEntry *e : entries) myfree(e);
  }
};

// Captures what a function writes to a FILE.
template <class F>
std::string capture(F write) {
  FILE *f = std::tmpfile();
  write(f);
  std::fflush(f);
  std::string s;
  std::rewind(f);
  // c is an int so that a 0xff byte stays distinct from EOF.
  for (int c; (c = std::fgetc(f)) != EOF;) s += static_cast<char>(c);
  std::fclose(f);
  return s;
}

class Supp : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // googletest calls this function once per suite, and suites built on this fixture share the
    // flag, so the target is initialized once per process.
    static bool started = false;
    if (!started) {
      target_init();
      started = true;
    }
  }
  void SetUp() override {
    // Tests overwrite entries of these global tables; TearDown copies the saved values back so
    // that no change reaches the next test.
    std::memcpy(saved_sizes, sizetab, sizeof saved_sizes);
    std::memcpy(saved_align, align, sizeof saved_align);
    debug_mask = 0;
    dmalloc_mode = false;
    wpo_mode = false;
    no_inline_peephole = false;
    first_ic = last_ic = nullptr;
    ic_suppressed = keep_unreachable_code = function_uses_float = false;
    current_weight = 1;
  }
  void TearDown() override {
    // Frees the ICs a test left in the global list, then clears both ends so that the next test
    // does not start with dangling pointers.
    free_IC(first_ic);
    first_ic = last_ic = nullptr;
    release_scratch_register = nullptr;
    vla_label_hook = nullptr;
    std::memcpy(sizetab, saved_sizes, sizeof saved_sizes);
    std::memcpy(align, saved_align, sizeof saved_align);
    debug_mask = 0;
    dmalloc_mode = false;
  }
  int64_t saved_sizes[MAX_TYPE + 1];
  int64_t saved_align[MAX_TYPE + 1];
  pool P;
};
