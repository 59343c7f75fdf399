// Static data tests: target options set per test, output captured through
// the output ring, and objects built on the test's stack.
#pragma once
#include <gtest/gtest.h>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>
#include "../target/target_fixture.h"
#include "machines/65816/data.h"
#include "machines/target.h"
#include "main/settings.h"
#include "supp/const.h"
#include "supp/initlist.h"
#include "supp/memory.h"
#include "supp/output.h"
#include "supp/types.h"

namespace data_test {

constexpr int CHAR = 1, SHORT = 2, INT = 3, LONG = 4, LLONG = 5, FLOAT = 6, DOUBLE = 7, LDOUBLE = 8,
              NPTR = 10, FPTR3 = 11, HPTR3 = 12, FPTR4 = 13, HPTR4 = 14, ARRAY = 15, FUNCTION = 19;
constexpr int U = 0x100, CONST = 0x200;

// Everything written by `write`, through the output ring.
inline std::string captured(const std::function<void(FILE *)> &write) {
  FILE *f = std::tmpfile();
  write(f);
  emit_flush(f);
  std::rewind(f);
  std::string text;
  char buf[512];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
  std::fclose(f);
  return text;
}

inline type_desc node(int flags, type_desc *next = nullptr, int64_t size = 0) {
  type_desc t{};
  t.flags = flags;
  t.next = next;
  t.size = size;
  return t;
}

// A static object has label `label`; an external one is named `name`.
inline var_desc object(int storage_class, type_desc *t, const char *name = "obj", int64_t label = 0) {
  var_desc v{};
  v.storage_class = storage_class;
  v.vtyp = t;
  v.identifier = const_cast<char *>(name);
  v.offset = label;
  return v;
}

inline const_record int_value(int64_t v, int typf) { return make_int_constant(v, typf); }

inline const_record float_value(double x, int typf) {
  set_mirrors_double(x);
  const_record c;
  store_constant(&c, typf);
  return c;
}

class Data : public ::testing::Test {
 protected:
  inline static int next_label = 100;
  static int take_label() { return ++next_label; }
  void SetUp() override {
    pristine_options();
    init_output_ring();
    m65816::clear_constant_pool();
    next_label = 100;
    m65816::pool_label_source = take_label;
  }
  void TearDown() override {
    m65816::clear_constant_pool();
    m65816::pool_label_source = nullptr;
    free_output_ring();
    start_target();
  }
};

}  // namespace data_test
