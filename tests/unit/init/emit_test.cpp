// Static data: the items gen_clist writes for arrays, structures with
// bit-fields, unions and address constants, and the order and choices of
// gen_var, through a recording data emitter.
#include "init_fixture.h"
#include "main/function_info.h"

namespace {

// The hooks installed by SetUp are lambdas without captures, so they reach the running test's
// `out` through this pointer.
std::vector<std::string> *recorded;

// Replaces the data operations with hooks that append one readable line per item. A test compares
// the joined lines, so both the items and their order are checked.
struct EmitTest : InitTest {
  std::vector<std::string> out;
  void SetUp() override {
    InitTest::SetUp();
    recorded = &out;
    data_emission.object_head = [](FILE *, var_desc *v) { recorded->push_back("head " + std::string(v->identifier)); };
    data_emission.data_item = [](FILE *, int typf, const const_record *c) {
      // load_constant leaves the value in mirrors.vmax, so it has to run before the line is built
      // from that field.
      load_constant(c, typf);
      recorded->push_back(std::string(type_code_name(type_code_of(typf))) + " " + std::to_string(mirrors.vmax));
    };
    data_emission.address_item = [](FILE *, int, var_desc *v, int64_t off) {
      recorded->push_back("addr " + std::string(v->identifier) + "+" + std::to_string(off));
    };
    data_emission.space = [](FILE *, int64_t n, const type_desc *) { recorded->push_back("space " + std::to_string(n)); };
    data_emission.external_declaration = [](FILE *, var_desc *v) {
      recorded->push_back("extern " + std::string(v->identifier));
    };
    data_emission.reference = [](const char *name) { recorded->push_back("ref " + std::string(name)); };
  }
  void TearDown() override {
    // The hooks write into this fixture's `out`, so they must be gone before the vector is
    // destroyed.
    data_emission = data_emitter{};
    InitTest::TearDown();
  }
  std::string joined() const {
    std::string s;
    for (const std::string &line : out) s += (s.empty() ? "" : "; ") + line;
    return s;
  }
  // Parses first because the parser completes an open array: for "hi" the size goes from 0 to 3,
  // and gen_clist then walks the completed type. A null file is enough since the recording hooks
  // ignore it. Clearing `out` lets one test call this several times.
  std::string clist(type_desc *t, const std::string &text) {
    InitEntry *list = parse(text, t);
    out.clear();
    gen_clist(nullptr, t, list);
    free_clist(list);
    return joined();
  }
  // Links the variables in order for gen_var.
  var_desc *chain(std::vector<var_desc *> vs) {
    // Overwrites whatever `next` held before. Writing `i + 1 < size` avoids the unsigned wrap of
    // `size - 1`, but back() still needs at least one variable.
    for (size_t i = 0; i + 1 < vs.size(); ++i) vs[i]->next = vs[i + 1];
    vs.back()->next = nullptr;
    return vs.front();
  }
};

TEST_F(EmitTest, ArraysWriteGapsAsZeroStorage) {
  // With 2-byte ints, the gap at indexes 2 to 4 is 3 * 2 = 6 bytes and the missing tail at 6 and 7
  // is 4 bytes.
  EXPECT_EQ(clist(array(type(T_INT), 8), "{1, 2, [5] = 6}"), "int 1; int 2; space 6; int 6; space 4");
  EXPECT_EQ(clist(array(type(T_CHAR), 0), "\"hi\""), "char 104; char 105; char 0");
  // The rest of row 1 and the whole of row 2 are written as separate items, 1 and 2 bytes,
  // although they are adjacent: each nesting level pads its own part.
  EXPECT_EQ(clist(array(array(type(T_CHAR), 2), 3), "{[1] = {1}}"), "space 2; char 1; space 1; space 2");
}

TEST_F(EmitTest, StructuresCombineBitFieldsAndPadTheRest) {
  type_desc *t = record(T_STRUCT, {{"a", type(T_INT | Q_UNSIGNED), 0, 3},
                                   {"b", type(T_INT | Q_UNSIGNED), 3, 5},
                                   {"c", type(T_INT)},
                                   {"d", type(T_LONG)}});
  // `a` and `b` share one int: 1 in bits 0 to 2 and 2 shifted left by 3 give 1 + 16 = 17. The
  // omitted long `d` becomes 4 bytes of zero storage.
  EXPECT_EQ(clist(t, "{1, 2, 3}"), "int 17; int 3; space 4");
  type_desc *u = record(T_UNION, {{"c", type(T_CHAR)}, {"l", type(T_LONG)}});
  // The union is as large as its long, 4 bytes. The plain form initializes the first member, one
  // char, which leaves 3 bytes to pad; the designated long below fills the union and needs no
  // padding.
  EXPECT_EQ(clist(u, "{7}"), "char 7; space 3");
  EXPECT_EQ(clist(u, "{.l = 7}"), "long 7");
}

TEST_F(EmitTest, AddressConstantsNameTheirObject) {
  var("g", type(T_INT));
  type_desc *t = array(type(T_NPOINTER, type(T_INT)), 2);
  // A null pointer is an ordinary constant item with the pointer's type, while `&g` goes through
  // the address hook with offset 0.
  EXPECT_EQ(clist(t, "{0, &g}"), "near-pointer 0; addr g+0");
}

TEST_F(EmitTest, PassesPutConstDataFirstAndUninitializedLast) {
  var_desc *u = var("u", type(T_INT));
  var_desc *i = var("i", type(T_INT));
  // The list now belongs to the variable and is freed with it by release_var.
  i->clist = parse("1", i->vtyp);
  var_desc *k = var("k", type(T_INT | Q_CONST));
  k->clist = parse("2", k->vtyp);
  var_desc *e = var("e", type(T_INT), SC_EXTERN);       // declared, never used: nothing
  var_desc *used = var("used", type(T_INT), SC_EXTERN);  // declared and used: external declaration
  used->flags |= V_USED;
  var_desc *written = var("written", type(T_INT), SC_EXTERN);  // only written: used as well
  written->flags |= V_ASSIGNED;
  var_desc *a = var("a", type(T_INT), SC_AUTO);  // not static data
  // The list order differs from the expected output on purpose: `u` comes first here but is
  // written after `k` and `i`.
  var_desc *list = chain({u, i, k, e, used, written, a});
  gen_var(list);
  EXPECT_EQ(joined(), "head k; int 2; head i; int 1; head u; space 2; extern used; extern written");
  out.clear();
  // What was written is remembered in the variables themselves, so a second walk over the same
  // list adds nothing.
  gen_var(list);  // each variable is written once
  EXPECT_EQ(joined(), "");
}

TEST_F(EmitTest, SizeGroupsVariablesByAlignment) {
  // The alignment table is global, so the old value is put back at the end. The expectation
  // between is non-fatal, which means the restore runs even when it fails.
  int64_t saved = align[T_INT];
  align[T_INT] = 2;
  opt_size = true;
  var_desc *c = var("c", type(T_CHAR));
  var_desc *n = var("n", type(T_INT));
  gen_var(chain({c, n}));
  // `n` with alignment 2 precedes `c`, although `c` is first in the list.
  EXPECT_EQ(joined(), "head n; space 2; head c; space 1");
  opt_size = false;
  align[T_INT] = saved;
}

TEST_F(EmitTest, NothingAfterErrorsAndMessagesForMissingDefinitions) {
  // A used static function without a body and a tentative array whose size is still 0 each have
  // their own message.
  var_desc *f = var("f", type(T_FUNCTION, type(T_INT)), SC_STATIC);
  f->flags |= V_USED;
  var_desc *big = var("big", array(type(T_INT), 0), SC_EXTERN);
  big->flags |= V_TENTATIVE;
  testing::internal::CaptureStderr();
  gen_var(chain({f, big}));
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("static var <f> never defined"), std::string::npos) << err;
  EXPECT_NE(err.find("var <big> is incomplete"), std::string::npos) << err;

  out.clear();
  // Sets the count directly, so the check below does not depend on how the two messages above are
  // counted.
  diag.error_count = 1;
  var_desc *late = var("late", type(T_INT));
  late->next = nullptr;
  gen_var(late);  // after an error: no data
  EXPECT_EQ(joined(), "");
}

// Functions whose body is inline assembly have no symbol of their own: the
// calls write their text.
TEST_F(EmitTest, InlineAssemblyFunctionsGetNothing) {
  var_desc *support = var("support", type(T_FUNCTION, type(T_INT)), SC_EXTERN);
  var_desc *local = var("inline_assembly", type(T_FUNCTION, type(T_VOID)), SC_STATIC);
  var_desc *plain = var("plain", type(T_FUNCTION, type(T_INT)), SC_EXTERN);
  // All three are marked as used, so the inline text is what separates `support` and `local` from
  // `plain`, the control case that still gets its external declaration.
  for (var_desc *f : {support, local, plain}) f->flags |= V_USED;
  fi_of(support)->inline_asm = mystrdup("\tnop");
  fi_of(local)->inline_asm = mystrdup("\tnop");
  testing::internal::CaptureStderr();
  gen_var(chain({support, local, plain}));
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(joined(), "extern plain");
  EXPECT_EQ(err, "");  // no "never defined" for the inline one
  for (var_desc *f : {support, local}) {
    // release_var does not touch `fi`, so the function records created here are freed by the test.
    free_fi(f->fi);
    f->fi = nullptr;
  }
}

// Until a code generator installs its data operations, the walk still marks
// the variables and reports its messages.
TEST_F(EmitTest, WalkWithoutDataOperations) {
  data_emission = data_emitter{};
  // With no hooks there is nothing to record, so the debug trace serves as proof that the walk
  // visited the variables.
  debug_mask = 2;
  var_desc *f = var("f", type(T_FUNCTION, type(T_INT)), SC_STATIC);
  f->flags |= V_USED;
  var_desc *k = var("k", array(type(T_NPOINTER, type(T_INT)), 2));
  // `g` is needed to parse `&g` but is not in the list, so the trace does not name it.
  var("g", type(T_INT));
  // parse captures standard error itself, and googletest allows one such capture at a time, so
  // parsing has to finish before the captures below begin.
  k->clist = parse("{&g}", k->vtyp);
  var_desc *list = chain({f, k});
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  gen_var(list);
  gen_var(list);  // each variable once
  std::string err = testing::internal::GetCapturedStderr();
  std::string trace = testing::internal::GetCapturedStdout();
  debug_mask = 0;
  // `k`, which has data, is visited before the function `f` although it follows it in the list.
  // Two calls leave one line for each.
  EXPECT_EQ(trace, "gen_var(): k\ngen_var(): f\n");
  EXPECT_NE(err.find("static var <f> never defined"), std::string::npos) << err;
}

TEST_F(EmitTest, MaskOptReferencesTheFormatVariant) {
  mask_opt = true;
  var_desc *p = var("myprintf", type(T_FUNCTION, type(T_INT)), SC_EXTERN);
  p->flags |= V_PRINTFLIKE | V_DEFINED;
  var_desc *s = var("myscanf.v", type(T_FUNCTION, type(T_INT)), SC_EXTERN);
  s->flags |= V_SCANFLIKE | V_DEFINED;
  gen_var(chain({p, s}));
  // A single reference is expected from the two functions: `myscanf.v` adds none, and neither gets
  // an external declaration because both are marked as defined.
  EXPECT_EQ(joined(), "ref vfprintf");
  mask_opt = false;
}

TEST_F(EmitTest, DebugTraceNamesEachVariable) {
  debug_mask = 2;
  var_desc *v = var("traced", type(T_CHAR));
  v->next = nullptr;
  testing::internal::CaptureStdout();
  gen_var(v);
  std::string trace = testing::internal::GetCapturedStdout();
  debug_mask = 0;
  EXPECT_EQ(trace, "gen_var(): traced\n");
}

}  // namespace
