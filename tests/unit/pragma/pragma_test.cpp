// The pragma handler: keyword matching, each pragma's effect and traces, and
// the hand-off of the rest to the code generator.
#include <string>

#include "machines/65816/machine.h"
#include "main/messages.h"
#include "main/options.h"
#include "pragma_fixture.h"

namespace {

using Pragma = PragmaTest;

bool suppressed(int n) { return (message_record(n)->cls & MSG_SUPPRESSED) != 0; }

TEST_F(Pragma, ReportsPragmaUsedWhenEnabled) {
  EXPECT_EQ(pragma_stderr("pack 2"), "");  // 163 is off by default
  warn_handler("=163");
  EXPECT_EQ(pragma_stderr("pack 2"), "warning 163: #pragma used\n");
  EXPECT_EQ(pragma_stderr("whatever"), "warning 163: #pragma used\n");
}

// Keywords match over their own length only.
TEST_F(Pragma, OptSetsMaskAndOptionValue) {
  // No blank is needed after the keyword: "optimize" is opt followed by "imize", which holds no
  // number and gives 0, while "opt65535x" is read up to the x and gives 65535.
  struct {
    const char *text;
    int64_t mask;
  } cases[] = {{"opt 1023", 1023}, {"  opt\t7", 7}, {"optimize", 0}, {"opt", 0}, {"opt65535x", 65535}};
  for (const auto &c : cases) {
    optflags = 99;
    handle_pragma(c.text);
    EXPECT_EQ(optflags, c.mask) << c.text;
    EXPECT_EQ(generic_options[GO_O].value.number, c.mask) << c.text;
  }
  // The fixture resets optflags but not this option value, which would otherwise leak into later
  // tests.
  generic_options[GO_O].value.number = 0;
}

TEST_F(Pragma, WarningPragmasUseTheWarningStack) {
  ASSERT_TRUE(suppressed(64));
  ASSERT_FALSE(suppressed(51));
  handle_pragma("dontwarn 51");
  EXPECT_TRUE(suppressed(51));
  handle_pragma("warn 64");
  EXPECT_FALSE(suppressed(64));
  // dontwarn and warn each push one entry. Popping works in reverse order, so the first popwarn
  // suppresses 64 again and the second brings 51 back.
  EXPECT_EQ(warning_stack_depth(), 2);
  handle_pragma("popwarn");
  EXPECT_TRUE(suppressed(64));
  handle_pragma("popwarn");
  EXPECT_FALSE(suppressed(51));
  EXPECT_EXIT(handle_pragma("popwarn"), ::testing::ExitedWithCode(1), "^error 303: underflow of pragma popwarn\n");
}

TEST_F(Pragma, WarnMatchesLongerWords) {
  // "warnings" is `warn` followed by "ings", which is no message number.
  EXPECT_EXIT(handle_pragma("warnings 51"), ::testing::ExitedWithCode(1), "^error 159: there is no message number -1\n");
  // dontwarn checks its number as warn does; a number without a message ends the run instead of
  // being ignored.
  EXPECT_EXIT(handle_pragma("dontwarn 375"), ::testing::ExitedWithCode(1), "^error 159: there is no message number 375\n");
}

TEST_F(Pragma, HeaderNesting) {
  handle_pragma("begin_header");
  handle_pragma("begin_header");
  // Nesting is counted, not just switched on, so an inner end_header does not close the outer
  // header.
  EXPECT_EQ(header_nesting(), 2);
  handle_pragma("end_header");
  EXPECT_EQ(header_nesting(), 1);
}

TEST_F(Pragma, FinfoAndFiPragmasFillTheRecord) {
  var_desc *f = function("f");
  var_desc *g = syms.add("g", T_INT);
  syms.add("local", T_INT, 1);  // visible, but not at file scope
  handle_pragma("finfo f");
  ASSERT_NE(f->fi, nullptr);
  EXPECT_EQ(current_pragma_fi(), f->fi);
  handle_pragma("fi_flags 67");
  handle_pragma("fi_uses g 3");
  handle_pragma("fi_uses local 4");
  handle_pragma("fi_changes nothere 5");
  handle_pragma("fi_calls f 0");
  handle_pragma("fi_regs x");
  handle_pragma("fi_regs r12");
  // An unknown register is skipped; using its number 0 unchecked would set bit 0.
  handle_pragma("fi_regs nosuch");
  const function_info *fi = f->fi;
  EXPECT_EQ(fi->flags, 67u);
  ASSERT_EQ(fi->use_cnt, 2);
  EXPECT_EQ(fi->use_list[0].v, g);
  EXPECT_EQ(fi->use_list[0].flags, 3);
  EXPECT_EQ(fi->use_list[1].v, nullptr);
  EXPECT_EQ(fi->use_list[1].flags, 4);
  ASSERT_EQ(fi->change_cnt, 1);
  EXPECT_EQ(fi->change_list[0].v, nullptr);
  EXPECT_EQ(fi->change_list[0].flags, 5);
  ASSERT_EQ(fi->call_cnt, 1);
  EXPECT_EQ(fi->call_list[0].v, f);
  EXPECT_EQ(fi->regs_changed, (uint64_t{1} << reg("x")) | (uint64_t{1} << reg("r12")));
}

TEST_F(Pragma, FiPragmasWithoutCurrentRecordDoNothing) {
  var_desc *f = function("f");
  syms.add("obj", T_INT);
  for (const char *text : {"fi_flags 1", "fi_uses f 1", "fi_changes f 1", "fi_calls f 1", "fi_regs a"})
    EXPECT_EQ(pragma_stdout(text), "") << text;
  // Naming f as an operand does not create a record for it; only finfo does.
  EXPECT_EQ(f->fi, nullptr);
  handle_pragma("finfo f");
  // An unknown name (or an object) leaves no current record: the pragmas that
  // follow must not change f's record.
  for (const char *text : {"finfo nothere", "finfo obj", "finfo"}) {
    handle_pragma(text);
    EXPECT_EQ(current_pragma_fi(), nullptr) << text;
    handle_pragma("fi_flags 9");
    // If a failed finfo left the old record current, the 9 would end up in f's flags.
    EXPECT_EQ(f->fi->flags, 0u) << text;
    // Makes f's record current again, so the next text also has something to clear.
    handle_pragma("finfo f");
  }
}

TEST_F(Pragma, PfiPrintsTheRecord) {
  var_desc *f = function("f", "noreturn()");
  apply_function_attributes(f);
  function("bare");
  EXPECT_EQ(pragma_stdout("pfi f"), printed(f->fi));
  // A declared function without a record prints nothing, the same as an unknown name, and pfi does
  // not create one.
  EXPECT_EQ(pragma_stdout("pfi bare"), "");
  EXPECT_EQ(pragma_stdout("pfi nothere"), "");
  debug_mask = 1;
  EXPECT_EQ(pragma_stdout("pfi f"), "print function_info f\n" + printed(f->fi));
}

TEST_F(Pragma, PrintfAndScanfLike) {
  var_desc *p = function("myprintf");
  var_desc *s = function("myscanf");
  handle_pragma("printflike myprintf");
  handle_pragma("scanflike myscanf");
  handle_pragma("printflike nothere");
  // Compared for equality, so no other flag may be set along with it.
  EXPECT_EQ(p->flags, V_PRINTFLIKE);
  EXPECT_EQ(s->flags, V_SCANFLIKE);
}

TEST_F(Pragma, OnlyInlineState) {
  EXPECT_EQ(inline_pragma_state(), 0);
  struct {
    const char *text;
    int state;
  } cases[] = {{"only-inline on", 1}, {"only-inline off", 2}, {"only-inline\ton", 1}, {"only-inline", 2},
               {"only-inline yes", 2}};
  // Only the word on gives 1; any other word, or none, counts as off.
  for (const auto &c : cases) {
    handle_pragma(c.text);
    EXPECT_EQ(inline_pragma_state(), c.state) << c.text;
  }
}

// Sequences of pack pragmas and the value after each one.
TEST_F(Pragma, PackValuesAndStack) {
  // value and depth are the state after the step. Numbers follow C notation: 0x10 gives 16 and 010
  // gives 8.
  struct step {
    const char *text;
    int64_t value;
    int depth;
  };
  // Each step starts from the state the one before left. pack(push,1) saves 2 and sets 1, the pop
  // brings 2 back, and a second pop on the empty stack changes nothing. Later "pack ( push , 4 )"
  // saves 8 and "pack push" saves 4 without changing the value, so the two pops yield 4 and then
  // 8.
  const step steps[] = {
      {"pack(2)", 2, 0},        {"pack(push,1)", 1, 1},   {"pack(pop)", 2, 0},   {"pack(pop)", 2, 0},
      {"pack()", 0, 0},         {"pack 0x10", 16, 0},     {"pack(010)", 8, 0},   {"pack ( push , 4 )", 4, 1},
      {"pack push", 4, 2},      {"pack(pop)", 4, 1},      {"pack pop", 8, 0},    {"pack", 0, 0},
      {"pack(-2)", 0, 0},       {"pack(push)", 0, 1},     {"packed(4)", 0, 1},   {"pack(nonsense)", 0, 1},
  };
  for (const step &s : steps) {
    handle_pragma(s.text);
    EXPECT_EQ(pack_alignment(), s.value) << s.text;
    EXPECT_EQ(pack_stack_depth(), s.depth) << s.text;
  }
}

TEST_F(Pragma, FullPackStackDropsTheOldestEntry) {
  // Push number i saves the previous value i - 1, so the saved values run from 0 to
  // PACK_STACK_SIZE + 1, two more than fit.
  for (int i = 1; i <= PACK_STACK_SIZE + 2; i++) {
    handle_pragma(("pack(push," + std::to_string(i) + ")").c_str());
  }
  EXPECT_EQ(pack_stack_depth(), PACK_STACK_SIZE);
  // Entries 0 and 1 were dropped: the bottom now holds the value 2.
  for (int i = 0; i < PACK_STACK_SIZE; i++) handle_pragma("pack(pop)");
  EXPECT_EQ(pack_alignment(), 2);
  handle_pragma("pack(pop)");
  // The stack is empty by now, so this last pop leaves the value alone.
  EXPECT_EQ(pack_alignment(), 2);
}

TEST_F(Pragma, TracesWithDebugBitOne) {
  function("f");
  syms.add("g", T_INT);
  // The order matters: the fi_ lines need the record that "finfo f" makes current. "succeeded"
  // follows only when the name is found, so zz lacks it, while fi_uses and fi_changes are traced
  // even for unknown names.
  struct {
    const char *text, *trace;
  } cases[] = {
      {"opt 12", "#pragma opt 12\n"},
      {"finfo f", "new function_info f\n"},
      {"fi_flags 5", "fi_flags 5\n"},
      {"fi_uses g 3", "new fi_use g,3\n"},
      {"fi_changes zz 4", "new fi_change zz,4\n"},
      {"fi_calls f 1", "new fi_call f,1\n"},
      {"fi_regs a", ""},
      {"printflike f", "printflike f\nsucceeded\n"},
      {"scanflike f", "scanflike f\nsucceeded\n"},
      {"printflike zz", "printflike zz\n"},
      {"only-inline on", "only-inline on\n"},
      {"only-inline off", "only-inline off\n"},
      {"pack(push,2)", ""},
      {"begin_header", ""},
  };
  debug_mask = 1;
  for (const auto &c : cases) EXPECT_EQ(pragma_stdout(c.text), c.trace) << c.text;
  debug_mask = 2;
  for (const auto &c : cases) EXPECT_EQ(pragma_stdout(c.text), "") << c.text;
}

TEST_F(Pragma, NamesAreCutTo511Characters) {
  std::string name(511, 'n');
  var_desc *f = function(name.c_str());
  // The function's name fills the limit exactly, so the lookup succeeds only if "tail" is cut off.
  handle_pragma(("printflike " + name + "tail").c_str());
  EXPECT_EQ(f->flags, V_PRINTFLIKE);
}

TEST_F(Pragma, UnknownPragmasReachTheCodeGenerator) {
  // The general handler does not know section, so the name can only be set by the target's own
  // handler.
  handle_pragma("section mydata");
  ASSERT_NE(m65816::current_pragma_section(), nullptr);
  EXPECT_STREQ(m65816::current_pragma_section(), "mydata");
  handle_pragma("  section default");
  // default is not stored as a name; it clears the section.
  EXPECT_EQ(m65816::current_pragma_section(), nullptr);
  // Pragmas nobody knows are dropped quietly.
  EXPECT_EQ(pragma_stderr("once"), "");
  EXPECT_EQ(pragma_stderr(""), "");
  // A null text must simply return.
  handle_pragma(nullptr);
}

}  // namespace
