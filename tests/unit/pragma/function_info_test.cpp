// function_info records: creation, lists, freeing, and the dump format.
#include <cstdio>
#include <string>

#include "pragma_fixture.h"
#include "supp/ic.h"

namespace {

using FunctionInfo = PragmaTest;

// The text printed for %p, null included, depends on the C library. Expected dumps therefore take
// it from the same library instead of using a literal.
std::string pointer_text(const void *p) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%p", p);
  return buffer;
}

TEST_F(FunctionInfo, NewRecordIsEmptyWithUnknownInlineSize) {
  function_info *fi = new_fi();
  EXPECT_EQ(fi->inline_code, nullptr);
  EXPECT_EQ(fi->flags, 0u);
  EXPECT_EQ(fi->call_cnt + fi->use_cnt + fi->change_cnt, 0);
  EXPECT_EQ(fi->regs_changed, 0u);
  EXPECT_EQ(fi->inline_size, -1);
  free_fi(fi);
  // Null is accepted. The fixture relies on this when it frees variables that never got a record.
  free_fi(nullptr);
}

TEST_F(FunctionInfo, ListsKeepEveryEntryInOrder) {
  function_info *fi = new_fi();
  var_desc *g = syms.add("g", T_INT);
  // The lists have to grow many times here without losing or reordering entries. Each pair of
  // object and number is unique within its list, so none may be merged. The lists get different
  // lengths or contents, so a mix-up between them would show.
  for (int i = 0; i < 1000; i++) {
    fi_add_use(fi, i % 2 ? g : nullptr, i);
    fi_add_change(fi, g, -i);
    if (i < 3) fi_add_call(fi, nullptr, i);
  }
  ASSERT_EQ(fi->use_cnt, 1000);
  ASSERT_EQ(fi->change_cnt, 1000);
  ASSERT_EQ(fi->call_cnt, 3);
  for (int i = 0; i < 1000; i++) {
    EXPECT_EQ(fi->use_list[i].flags, i);
    EXPECT_EQ(fi->use_list[i].v, i % 2 ? g : nullptr);
    EXPECT_EQ(fi->change_list[i].flags, -i);
  }
  free_fi(fi);
}

// Freeing takes both IC lists, the texts and lists; the variable lists go
// back to the symbol tables through the hook.
TEST_F(FunctionInfo, FreeReleasesEverythingItOwns) {
  // A lambda without captures can reach only objects of static storage duration, hence the static
  // result array and counter.
  static var_desc *freed[2];
  static int calls = 0;
  fi_hook.free_var_list = [](var_desc *first) { freed[calls++] = first; };
  function_info *fi = new_fi();
  fi->inline_code = new_IC();
  fi->inline_code->next = new_IC();
  // inline_end points into the list that inline_code owns; it is no separate allocation and must
  // not be freed on its own.
  fi->inline_end = fi->inline_code->next;
  fi->saved_ics = new_IC();
  fi->inline_asm = mystrdup("\tnop");
  fi_add_call(fi, nullptr, 1);
  // Both variables stay owned by the fixture's table, which frees them in TearDown. The hook above
  // therefore only notes the pointers; freeing them there would release them twice.
  var_desc *statics = syms.add("s", T_INT, 1);
  var_desc *saved = syms.add("t", T_INT, 1);
  fi->local_statics = statics;
  fi->saved_vars = saved;
  free_fi(fi);
  // The hook runs once per list, first for local_statics and then for saved_vars.
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(freed[0], statics);
  EXPECT_EQ(freed[1], saved);
}

TEST_F(FunctionInfo, EmptyRecordPrintsOnlyTheListHeads) {
  function_info *fi = new_fi();
  // The three list heads appear even when the lists are empty, while every other line depends on a
  // flag or on data.
  EXPECT_EQ(printed(fi), "function_info:\n call_list:\n use_list:\n change_list:\n");
  free_fi(fi);
}

TEST_F(FunctionInfo, DumpFormat) {
  var_desc *f = function("f");
  var_desc *g = syms.add("g", T_INT);
  function_info *fi = fi_of(f);
  // The first fi_of call creates the record and later ones return the same one. It belongs to f,
  // so the fixture frees it and this test must not.
  EXPECT_EQ(fi_of(f), fi);
  fi->inline_asm = mystrdup("\tlda #1\n\trtl");
  // FI_NOINLINE is set too but has no line in the expected dump. FI_ALL_STACK shows only through
  // the two stack lines.
  fi->flags = FI_ALL_CALLS | FI_ALL_REGS | FI_ALL_USES | FI_ALL_MODS | FI_ALL_STACK | FI_ALWAYS_RETURNS |
              FI_NEVER_RETURNS | FI_NOSIDEFX | FI_NOINLINE;
  fi->regs_changed = (uint64_t{1} << reg("a")) | (uint64_t{1} << reg("r3"));
  fi_add_call(fi, f, 0);
  // An entry without an object is printed as <unknown> with a null pointer, so its number is not
  // lost.
  fi_add_use(fi, nullptr, 3);
  fi_add_use(fi, g, T_INT);
  fi_add_change(fi, g, -1);
  fi->stack1 = 12;
  fi->stack2 = 18446744073709551615u;
  std::string pf = pointer_text(f), pg = pointer_text(g), pn = pointer_text(nullptr);
  EXPECT_EQ(printed(fi),
            "function_info:\n"
            " inline_asm:\n\tlda #1\n\trtl\n"
            " all calls have been evaluated\n"
            " all uses have been evaluated\n"
            " all changes have been evaluated\n"
            " all reg-changes have been evaluated\n"
            "  a\n"
            "  r3\n"
            " call_list:\n"
            "  f(" + pf + "), flags=0\n"
            " use_list:\n"
            "  <unknown>(" + pn + "), flags=3\n"
            "  g(" + pg + "), flags=3\n"
            " change_list:\n"
            "  g(" + pg + "), flags=-1\n"
            "stack1: 12\n"
            "stack2: 18446744073709551615\n"
            " never returns\n"
            " always returns\n"
            " no side effects\n");
}

// Registers are listed only when the set is marked complete; stack lines
// only with their flag.
TEST_F(FunctionInfo, IncompleteInformationIsNotPrinted) {
  function_info *fi = new_fi();
  fi->regs_changed = uint64_t{1} << reg("x");
  fi->stack1 = 7;
  // Of these four flags only FI_ALL_MODS has a line in the dump; the others leave no trace.
  fi->flags = FI_ALL_MODS | FI_WARNED_REGS | FI_USES_VLA | FI_FULL_INLINE;
  EXPECT_EQ(printed(fi), "function_info:\n all changes have been evaluated\n call_list:\n use_list:\n change_list:\n");
  free_fi(fi);
}

TEST_F(FunctionInfo, InlineCodeIsDumpedIcByIc) {
  function_info *fi = new_fi();
  fi->inline_code = new_IC();
  fi->inline_code->code = IC_NOP;
  fi->inline_code->next = new_IC();
  fi->inline_code->next->prev = fi->inline_code;
  fi->inline_code->next->code = IC_LABEL;
  fi->inline_code->next->typf = 4;
  fi->inline_end = fi->inline_code->next;
  ::testing::internal::CaptureStdout();
  // The expected text comes from print_ic_list itself, so this test fixes where the IC dump
  // appears in the record, not how a single IC looks.
  print_ic_list(stdout, fi->inline_code);
  std::string dump = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(printed(fi), "function_info:\n inline_code:\n" + dump + " call_list:\n use_list:\n change_list:\n");
  free_fi(fi);
}

TEST_F(FunctionInfo, RegisterNames) {
  EXPECT_EQ(register_by_name("a", true), 1);
  EXPECT_EQ(register_by_name("x", true), 2);
  // With false as second argument a pair such as a/x is found, here as number 7. With true only
  // single registers count, and the same name gives 0.
  EXPECT_EQ(register_by_name("a/x", false), 7);
  EXPECT_EQ(register_by_name("a/x", true), 0);
  // 0 means that no register has this name, which works because real numbers start at 1. Case
  // matters, so "A" is unknown.
  EXPECT_EQ(register_by_name("", false), 0);
  EXPECT_EQ(register_by_name("A", false), 0);
}

}  // namespace
