// Block entry and exit: nesting limits, retired lists, frame offsets,
// register reservations, the hooks of block closing and the end of the run.
#include "symbols_fixture.h"

namespace {

std::vector<std::string> events;

void record_emission(var_desc *list) { events.push_back("emit[" + names_of(list) + "]"); }
void record_reset_labels() { events.push_back("reset-labels"); }
void record_check_labels() { events.push_back("check-labels"); }
void record_vla_restore() { events.push_back("vla-restore " + std::to_string(nesting)); }

void install_recorders() {
  events.clear();
  symbol_hook.emit_static_data = record_emission;
  symbol_hook.reset_labels = record_reset_labels;
  symbol_hook.check_labels = record_check_labels;
  symbol_hook.vla_restore = record_vla_restore;
}

}  // namespace

TEST_F(Symbols, NestingReachesLevel127) {
  open_levels(MAX_NESTING);
  EXPECT_EQ(nesting, 127);
  var_desc *deep = var("deep", SC_AUTO);
  deep->flags |= V_USED | V_ASSIGNED;
  EXPECT_EQ(find_var("deep", 0), deep);
  close_all_blocks();
  EXPECT_EQ(nesting, -1);
}

TEST_F(Symbols, Level128IsFatal) {
  open_levels(MAX_NESTING);
  EXPECT_EXIT(enter_block(), testing::ExitedWithCode(1), "error 9 .*too many \\(127\\) nested blocks\n.*aborting");
}

// The fatal message reaches raus(), which still closes every block and
// writes the unit's static data.
TEST_F(Symbols, RausClosesAllBlocksAfterTheFatalMessage) {
  raus_hook.close_all_blocks = close_all_blocks;
  symbol_hook.emit_static_data = [](var_desc *list) {
    if (list) fprintf(stderr, "data of %s\n", names_of(list).c_str());
  };
  enter_file_scope();
  var("global", SC_EXTERN);
  for (int i = 0; i < MAX_NESTING; ++i) enter_block();
  EXPECT_EXIT(enter_block(), testing::ExitedWithCode(1), "nested blocks\n(.|\n)*data of global\n");
  raus_hook.close_all_blocks = nullptr;
}

TEST_F(Symbols, LeavingBelowFileScopeIsAnError) {
  // The register marks of the target stay as they are.
  std::vector<int> marks(regsa, regsa + MAXR + 1);
  std::string err = stderr_of([] { leave_block(); });
  EXPECT_NE(err.find("error 10 in line -1"), std::string::npos) << err;
  EXPECT_NE(err.find("left block 0"), std::string::npos);
  EXPECT_EQ(diag.error_count, 1);
  EXPECT_EQ(nesting, -1);
  EXPECT_EQ(std::vector<int>(regsa, regsa + MAXR + 1), marks);
}

TEST_F(Symbols, CloseAllBlocksDoesNothingWhileABlockIsClosing) {
  open_levels(3);
  // A fatal error inside block closing re-enters through raus(): simulated
  // by the label check of the function scope.
  symbol_hook.check_labels = [] {
    close_all_blocks();
    events.push_back("inner nesting " + std::to_string(nesting));
  };
  events.clear();
  close_all_blocks();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0], "inner nesting 1");
  EXPECT_EQ(nesting, -1);
}

TEST_F(Symbols, InnerBlocksRetireTheirListsUntilTheFunctionEnds) {
  install_recorders();
  open_levels(1);
  var("p", SC_AUTO)->flags |= V_USED | V_ASSIGNED;
  var("s1", SC_STATIC);
  enter_block();
  var_desc *inner = var("inner", SC_AUTO);
  inner->flags |= V_USED | V_ASSIGNED;
  var("s2", SC_STATIC);
  struct_desc *sd = add_sd(new_struct_desc(0), T_STRUCT);
  add_si("tag", sd);
  leave_block();
  EXPECT_EQ(names_of(retired_variables()), "inner s2");
  EXPECT_STREQ(inner->identifier, "inner");  // the name lives on
  EXPECT_EQ(find_var("inner", 0), nullptr);  // but is out of scope
  EXPECT_EQ(find_struct("tag", 0), nullptr);
  EXPECT_STREQ(sd_tag_name(sd), "tag");
  leave_block();
  // Statics of inner blocks and of the outermost block are written at the
  // function's end, the labels checked after them.
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0], "reset-labels");
  EXPECT_EQ(events[1], "emit[inner s2 p s1]");
  EXPECT_EQ(events[2], "check-labels");
  EXPECT_EQ(retired_variables(), nullptr);
  EXPECT_STREQ(sd_tag_name(sd), "<prototype-only>");
  EXPECT_EQ(sd_kind(sd), T_STRUCT);  // the declaration outlives its tag
  EXPECT_EQ(nesting, 0);
}

TEST_F(Symbols, EnteringAFunctionClearsTheRetiredLists) {
  cross_module = true;  // keeps the lists after the function
  open_levels(2);
  var_desc *v = var("kept", SC_AUTO);
  v->flags |= V_USED | V_ASSIGNED;
  leave_block();
  leave_block();
  EXPECT_EQ(names_of(retired_variables()), "kept");
  enter_block();
  EXPECT_EQ(retired_variables(), nullptr);
  free_var(v);  // the cross-module owner's job
}

// A prototype's scope at level 1 is no function: nobody takes its names over,
// so cross-module mode must not keep them (they would be lost, not freed).
TEST_F(Symbols, PrototypeScopesReleaseTheirNamesInCrossModuleMode) {
  install_recorders();
  cross_module = true;
  open_levels(1);
  var_desc *p = var("param", SC_AUTO);
  p->flags |= V_USED | V_ASSIGNED;
  leave_prototype_block();
  EXPECT_EQ(nesting, 0);
  EXPECT_EQ(retired_variables(), nullptr);
  EXPECT_EQ(find_var("param", 0), nullptr);
}

// `int x; void (*fp)(long a, long b);` in a body: a and b are names of the
// list only and must not grow the function's frame.
TEST_F(Symbols, PrototypeScopesTakeNoFrameSpace) {
  open_levels(1);
  var("x", SC_AUTO)->flags |= V_USED | V_ASSIGNED;
  enter_prototype_block();
  for (const char *name : {"a", "b"}) var(name, SC_AUTO, T_LONG)->flags |= V_USED | V_ASSIGNED;
  leave_prototype_block();
  EXPECT_EQ(max_frame_size(), 2);
  var_desc *fp = var("fp", SC_AUTO, T_LONG);
  fp->flags |= V_USED | V_ASSIGNED;
  EXPECT_EQ(fp->offset, 2);
  EXPECT_EQ(max_frame_size(), 6);
}

TEST_F(Symbols, FileScopeWritesExternalsThenFileVariables) {
  install_recorders();
  enter_file_scope();
  var("e1", SC_EXTERN);
  var("st", SC_STATIC);
  var("e2", SC_EXTERN);
  add_var("td", type(T_INT), SC_TYPEDEF, nullptr);
  leave_block();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0], "emit[e1 e2]");
  EXPECT_EQ(events[1], "emit[st td]");
  EXPECT_EQ(nesting, -1);
  EXPECT_EQ(external_variables(), nullptr);
  // A new unit starts empty.
  enter_file_scope();
  EXPECT_EQ(find_ext_var("e1"), nullptr);
  EXPECT_EQ(find_var("st", 0), nullptr);
}

TEST_F(Symbols, CrossModuleModeKeepsFileScope) {
  install_recorders();
  cross_module = true;
  enter_file_scope();
  var_desc *e = var("e", SC_EXTERN);
  leave_block();
  EXPECT_EQ(events.size(), 0u);
  EXPECT_EQ(find_ext_var("e"), e);
  cross_module = false;
  enter_file_scope();
  leave_block();  // frees the externals kept from the earlier unit
}

TEST_F(Symbols, SiblingBlocksShareFrameSpace) {
  open_levels(1);
  var_desc *p = var("p", SC_AUTO);
  enter_block();
  var_desc *a = var("a", SC_AUTO);
  enter_block();
  var_desc *l = var("l", SC_AUTO, T_LONG);
  int64_t l_offset = l->offset;
  leave_block();
  leave_block();
  enter_block();
  var_desc *b = var("b", SC_AUTO, T_CHAR);
  var_desc *arr = add_var("arr", array_of(3, T_INT), SC_AUTO, nullptr);
  EXPECT_EQ(p->offset, 0);
  EXPECT_EQ(a->offset, sizetab[T_INT]);
  EXPECT_EQ(l_offset, 2 * sizetab[T_INT]);
  EXPECT_EQ(b->offset, a->offset);
  EXPECT_EQ(arr->offset, b->offset + sizetab[T_CHAR]);
  EXPECT_EQ(frame_offset(2), arr->offset + 3 * sizetab[T_INT]);
  EXPECT_EQ(max_frame_size(), std::max(frame_offset(2), 2 * sizetab[T_INT] + sizetab[T_LONG]));
  EXPECT_EQ(frame_offset(1), sizetab[T_INT]);
  // Every variable of this test is unused: no warnings wanted here.
  for (var_desc *v : {p, a, b}) v->flags |= V_USED | V_ASSIGNED;
}

TEST_F(Symbols, AFunctionStartsItsFrameAgain) {
  open_levels(1);
  var("x", SC_AUTO, T_LONG)->flags |= V_USED | V_ASSIGNED;
  leave_block();
  enter_block();
  var_desc *y = var("y", SC_AUTO);
  y->flags |= V_USED | V_ASSIGNED;
  EXPECT_EQ(y->offset, 0);
  EXPECT_EQ(max_frame_size(), sizetab[T_INT]);
}

TEST_F(Symbols, ParametersTakeSlotsOfAtLeastAnInt) {
  open_levels(1);
  var_desc *c = add_var("c", type(T_CHAR), SC_AUTO | ADD_VAR_PARAMETER | ADD_VAR_ASSIGNED, nullptr);
  var_desc *l = add_var("l", type(T_LONG), SC_AUTO | ADD_VAR_PARAMETER | ADD_VAR_ASSIGNED, nullptr);
  var_desc *r = add_var("r", type(T_INT), SC_REGISTER | ADD_VAR_REG_PARAMETER | ADD_VAR_ASSIGNED, nullptr);
  // Stack parameters count down from -1: area position n is offset -(n + 1).
  EXPECT_EQ(c->offset, -1);
  EXPECT_EQ(l->offset, -1 - sizetab[T_INT]);
  EXPECT_EQ(parameter_area_size(), sizetab[T_INT] + sizetab[T_LONG]);
  // A register parameter is kept in the frame, at an offset no stack
  // parameter can have.
  EXPECT_EQ(r->offset, 0);
  EXPECT_TRUE(r->flags & V_REG_PARAMETER);
  EXPECT_TRUE(c->flags & V_ASSIGNED);
  EXPECT_EQ(max_frame_size(), sizetab[T_INT]);
  for (var_desc *v : {c, l, r}) v->flags |= V_USED;
}

TEST_F(Symbols, StaticsGetIncreasingLabelNumbers) {
  open_levels(1);
  var_desc *a = var("a", SC_STATIC);
  var_desc *b = var("b", SC_STATIC);
  EXPECT_GT(a->offset, 0);
  EXPECT_EQ(b->offset, a->offset + 1);
  EXPECT_EQ(new_label(), b->offset + 1);
  // Reading the counter takes no number.
  EXPECT_EQ(label_count(), b->offset + 1);
  EXPECT_EQ(label_count(), b->offset + 1);
  EXPECT_EQ(new_label(), b->offset + 2);
}

TEST_F(Symbols, RegisterBoundVariablesReserveUntilTheirBlockEnds) {
  const int r = 9;  // a zero-page register
  int before = regsa[r];
  open_levels(2);
  type_desc *t = type(T_INT);
  t->reg = r;
  var_desc *v = add_var("bound", t, SC_AUTO, nullptr);
  v->flags |= V_USED | V_ASSIGNED;
  EXPECT_EQ(v->reg, r);
  EXPECT_EQ(regsa[r], 1);
  EXPECT_EQ(register_reservation_level(r), 2);
  enter_block();
  reserve_register(r);  // already held by the outer level
  leave_block();
  EXPECT_EQ(regsa[r], 1);
  leave_block();
  EXPECT_EQ(regsa[r], before);
  EXPECT_EQ(register_reservation_level(r), -1);
}

TEST_F(Symbols, VlaSaveIsRestoredWhenItsLevelCloses) {
  install_recorders();
  open_levels(2);
  var_desc *save = var("", SC_AUTO, T_NPOINTER);
  set_vla_save(save);
  EXPECT_EQ(vla_save(2), save);
  enter_block();
  EXPECT_EQ(vla_save(3), nullptr);
  leave_block();
  leave_block();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back(), "vla-restore 2");
}

TEST_F(Symbols, VariableLengthArraysGoToTheirHook) {
  static var_desc *seen;
  seen = nullptr;
  symbol_hook.vla_declared = [](var_desc *v) { seen = v; };
  open_levels(1);
  var_desc *n = var("n", SC_AUTO);
  type_desc *t = array_of(0, T_CHAR);
  t->dsize = n;
  var_desc *buf = add_var("buf", t, SC_AUTO, nullptr);
  EXPECT_EQ(seen, buf);
  EXPECT_EQ(buf->offset, n->offset + sizetab[T_INT]);
  for (var_desc *v : {n, buf}) v->flags |= V_USED | V_ASSIGNED;
}

TEST_F(Symbols, DebugBit1TracesBlocks) {
  debug_mask = 1;
  std::string out = stdout_of([] {
    open_levels(1);
    leave_block();
    leave_block();
  });
  EXPECT_EQ(out,
            "enter block 0\nenter block 1\nleave block 1 vla=(nil)\nleave block 0 vla=(nil)\n");
}
