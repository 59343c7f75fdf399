// Lowering of typed expression trees: the IC shapes of operators,
// conditions, assignments, increments, bit-fields, pointer arithmetic,
// library calls without the optimizer, inline expansions with it, strings,
// compound literals and automatic initializers.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "../common/front_end_test.h"

#include "frontend/declaration.h"
#include "frontend/declaration_init.h"
#include "frontend/declaration_symbols.h"
#include "frontend/expr_node.h"
#include "frontend/parse_expr.h"
#include "frontend/token_stream.h"
#include "frontend/type_expr.h"
#include "ic/lower.h"
#include "ic/scratch.h"
#include "machines/target.h"
#include "main/diag.h"
#include "main/function_info.h"
#include "main/pragma.h"
#include "main/settings.h"
#include "opt/opt.h"
#include "preprocessor/preprocessor.h"
#include "supp/ic.h"
#include "supp/initlist.h"
#include "supp/types.h"

namespace {

// SetUp parses this text before each test, so the expressions below can use these names and
// find_var can look them up. The members of s matter for the numbers checked later: f takes bits 0
// to 2 and g bits 3 to 7 of a 16-bit unit, and h follows behind them at a non-zero offset.
const char *const declarations =
    "int a, b, c; unsigned u; long l; long long x, y; double d; char ch; char *p; int *ip; _Bool bo;"
    "struct s { int f:3; unsigned g:5; int h; } st, *sp;"
    "char buf[32], src[32]; int words[8], copy[8];"
    "int g(int, int);"
    "unsigned strlen(const char *); char *strcpy(char *, const char *);"
    "void *memcpy(void *, const void *, unsigned);";

// Gives each test fresh symbols, options and an empty IC list. A test calls lower(), which appends
// to the global list from first_ic to last_ic, and then inspects that list with codes(), count(),
// find() or dump(). Nothing clears the list between two calls of lower(), so a test that needs a
// separate result must free the list and null both pointers itself.
class Lower : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { start_front_end_suite(); }

  void SetUp() override {
    // The order counts: symbols are reset and hooks connected before the declarations are parsed,
    // and c99_mode is set before that parse too. The options are set again for each test because
    // they are globals that tests change freely.
    diag_reset();
    diag.max_errors = 0;
    reset_symbols();
    connect_initializer_hooks();
    connect_lowering_hooks();
    connect_scratch_hooks();
    pragma_state_reset();
    c99_mode = true;
    // No optimizer is the default here; tests of the optimizer's IC shapes set OPT_ON themselves
    // before they call lower().
    optflags = 0;
    inline_memcpy = 16777215;
    merge_strings = false;
    parse_text(declarations, true);
    // Expressions are lowered inside a block, while the variables above stay at file scope.
    enter_block();
    reset_scratch_registers();
    // Lowering in the test must begin with an empty list, because codes() and count() look at
    // everything from first_ic on.
    first_ic = last_ic = nullptr;
  }

  void TearDown() override {
    // googletest runs TearDown before the destructor, so the ICs go first and the expression trees
    // are freed only afterwards, in ~Lower.
    free_IC(first_ic);
    first_ic = last_ic = nullptr;
    reset_symbols();
    diag_reset();
  }

  // With unit set, the whole text is parsed as file-scope declarations and the preprocessor unit
  // is released here. Otherwise only the first token is read: the caller parses what it wants and
  // must then call pp_release_unit() itself.
  static void parse_text(const std::string &text, bool unit) {
    pp_start_unit_text(text.data(), text.size(), "t.c", C99_FEATURES);
    token_stream_start_unit(nullptr, "t.c", nullptr, nullptr);
    set_pragma_handler(handle_pragma);
    next_token();
    if (unit) {
      enter_file_scope();
      parse_external_declarations();
      pp_release_unit();
    }
  }

  // Parses, types and lowers one expression (labels as given); returns the
  // tree, still owned by the test.
  ExprNode *lower(const std::string &text, int true_label = 0, int false_label = 0) {
    // The steps build on each other: typing needs the parsed tree, and decay and lowering need the
    // types. The unit can be released right after parsing, since the later steps work on the tree
    // alone.
    parse_text(text, false);
    ExprNode *e = expression();
    pp_release_unit();
    EXPECT_NE(e, nullptr) << text;
    if (!e) return nullptr;
    EXPECT_TRUE(type_expression(e, nullptr)) << text;
    decay(e);
    lower_expr(e, true_label, false_label);
    // Registering the tree hands it to the destructor. Callers may therefore read e->o after the
    // call, but must not free the tree.
    trees.push_back(e);
    return e;
  }

  // The dump of the current IC list, one IC a line.
  static std::string dump() {
    // The stream allocates the buffer, and buffer and size are final only once it is closed. Hence
    // fclose comes before the string is built, and the buffer is then freed by hand.
    char *buffer = nullptr;
    size_t size = 0;
    FILE *f = open_memstream(&buffer, &size);
    print_ic_list(f, first_ic);
    std::fclose(f);
    std::string s(buffer, size);
    std::free(buffer);
    return s;
  }

  // The operation names of the current list, space separated.
  static std::string codes() {
    // An empty list gives an empty string, which TestOfConstants relies on to show that no IC was
    // made.
    std::string s;
    for (IC *p = first_ic; p; p = p->next) {
      if (!s.empty()) s += ' ';
      s += ic_names[p->code];
    }
    return s;
  }

  // Adds 1 for each IC whose code matches, and gives 0 for an empty list.
  static int count(int code) {
    int n = 0;
    for (IC *p = first_ic; p; p = p->next) n += p->code == code;
    return n;
  }

  // Returns the first match in list order, or null if there is none. Where an operation occurs
  // twice, the tests see only the earlier one.
  static const IC *find(int code) {
    for (IC *p = first_ic; p; p = p->next)
      if (p->code == code) return p;
    return nullptr;
  }

  // Trees whose operands the tests still look at after lowering; freed together in the destructor.
  std::vector<ExprNode *> trees;

 public:
  ~Lower() override {
    for (ExprNode *t : trees) free_tree(t);
  }
};

// ---- operators and library calls --------------------------------------------------

TEST_F(Lower, MultiplicationWithoutOptimizerCallsTheRuntime) {
  // Without the optimizer the int product is computed by the library function __mulint16: a call,
  // followed by one getreturn that fetches its result.
  lower("a = b * c");
  const IC *call = find(IC_CALL);
  ASSERT_NE(call, nullptr) << dump();
  EXPECT_EQ(count(IC_GETRETURN), 1) << dump();
  EXPECT_EQ(find(IC_MUL), nullptr) << dump();
  EXPECT_NE(dump().find("__mulint16"), std::string::npos) << dump();
}

TEST_F(Lower, MultiplicationWithOptimizerStaysAnIC) {
  optflags = OPT_ON;
  lower("a = b * c");
  // The single IC writes straight into a, with no scratch register and no separate move.
  EXPECT_EQ(codes(), "mul") << dump();
  const IC *m = find(IC_MUL);
  EXPECT_EQ(m->z.v, find_var("a", 0));
  EXPECT_EQ(count(IC_ALLOCREG), 0);
}

TEST_F(Lower, PowerOfTwoMultiplicationBecomesShift) {
  // 8 is 2 to the power 3, so a left shift replaces the library call that other factors need in
  // this mode.
  lower("a = b * 8");
  // the scratch target of the shift is replaced by a ("move and op combined")
  EXPECT_EQ(codes(), "allocreg lsl freereg") << dump();
  EXPECT_EQ(find(IC_LSL)->z.v, find_var("a", 0));
}

TEST_F(Lower, ScratchRegisterHoldsIntermediateWithoutOptimizer) {
  // The sum goes into a first scratch register and the difference into a second one. The first is
  // released only after sub has read it, the second only after the move into a.
  lower("a = (b + c) - a");
  EXPECT_EQ(codes(), "allocreg add allocreg sub freereg move freereg") << dump();
  EXPECT_EQ(find(IC_SUB)->q1.reg, find(IC_ADD)->z.reg);
  EXPECT_TRUE(find(IC_SUB)->q1.flags & OP_SCRATCH);
}

TEST_F(Lower, ConversionToLongIsAConvertIC) {
  // In a convert IC typf is the target type and typf2 the source type, here int to long.
  lower("l = a");
  const IC *cv = find(IC_CONVERT);
  ASSERT_NE(cv, nullptr) << dump();
  EXPECT_EQ(type_code_of(cv->typf), T_LONG);
  EXPECT_EQ(type_code_of(cv->typf2), T_INT);
}

TEST_F(Lower, FloatingConversionFromCharGoesThroughInt) {
  optflags = OPT_ON;
  // Two converts are expected, char to int and then int to double; find() returns the first of
  // them.
  lower("d = ch");
  const IC *first = find(IC_CONVERT);
  ASSERT_NE(first, nullptr) << dump();
  EXPECT_EQ(type_code_of(first->typf2), T_CHAR);
  EXPECT_EQ(type_code_of(first->typf), T_INT);
  EXPECT_EQ(count(IC_CONVERT), 2) << dump();
}

// A floating value becomes a _Bool by a test against zero (0.5 gives 1), not
// by a conversion through int that would truncate it first.
TEST_F(Lower, FloatingToBoolIsATestAgainstZero) {
  // Both modes must give the same shape, so the list and the scratch registers are cleared before
  // each round.
  const int64_t masks[] = {0, OPT_ON};
  for (int64_t mask : masks) {
    free_IC(first_ic);
    first_ic = last_ic = nullptr;
    reset_scratch_registers();
    optflags = mask;
    lower("bo = d");
    EXPECT_EQ(count(IC_CALL), 0) << dump();
    EXPECT_EQ(count(IC_CONVERT), 0) << dump();
    const IC *t = find(IC_TEST);
    ASSERT_NE(t, nullptr) << dump();
    EXPECT_EQ(type_code_of(t->typf), T_DOUBLE);
    ASSERT_NE(t->next, nullptr);
    EXPECT_EQ(t->next->code, IC_BNE);
    // Collects the constants of the moves in list order: 0 for the path where the branch is not
    // taken, then 1 for its target. The last move seen ends up in store and must write to bo.
    std::vector<int64_t> constants;
    const IC *store = nullptr;
    for (IC *m = first_ic; m; m = m->next) {
      if (m->code != IC_MOVE) continue;
      if (m->q1.flags & OP_CONST) constants.push_back(read_constant(m->q1.val, m->typf).s);
      store = m;
    }
    EXPECT_EQ(constants, (std::vector<int64_t>{0, 1})) << dump();
    EXPECT_EQ(store->z.v, find_var("bo", 0)) << dump();
  }
}

// ---- comparisons and conditions -------------------------------------------------------

TEST_F(Lower, ComparisonBranchesToBothLabels) {
  // A branch IC keeps its label number in typf. The condition jumps to t when it holds, and the
  // closing bra goes to f otherwise.
  int t = new_label(), f = new_label();
  lower("a < b", t, f);
  EXPECT_EQ(codes(), "compare blt bra") << dump();
  EXPECT_EQ(find(IC_BLT)->typf, t);
  EXPECT_EQ(find(IC_BRA)->typf, f);
}

// 3 < a is lowered as a > 3: the operands change places so that the constant is q2, and blt has to
// become bgt with them. Swapping only the operands would reverse the condition.
TEST_F(Lower, ConstantLeftOperandIsMirrored) {
  int t = new_label(), f = new_label();
  lower("3 < a", t, f);
  EXPECT_EQ(codes(), "compare bgt bra") << dump();
  EXPECT_TRUE(find(IC_COMPARE)->q2.flags & OP_CONST);
}

TEST_F(Lower, EqualityWithZeroIsATest) {
  int t = new_label(), f = new_label();
  // A comparison with 0 needs no second operand, so test takes the place of compare.
  lower("a == 0", t, f);
  EXPECT_EQ(codes(), "test beq bra") << dump();
}

TEST_F(Lower, CharComparedWithSmallConstantStaysNarrow) {
  int t = new_label(), f = new_label();
  lower("ch == 5", t, f);
  const IC *cmp = find(IC_COMPARE);
  ASSERT_NE(cmp, nullptr) << dump();
  // The constant 5 fits into a char, so the comparison need not be widened to int. Whether it
  // really stays narrow is up to the target, which narrow_op_ok reports.
  if (narrow_op_ok(IC_COMPARE, T_CHAR)) EXPECT_EQ(type_code_of(cmp->typf), T_CHAR) << dump();
  else EXPECT_EQ(type_code_of(cmp->typf), T_INT) << dump();
}

// The library function returns an int that is compared with a constant, so the ordinary blt can
// follow. That is why the compare has type int although x and y are long long.
TEST_F(Lower, LongLongComparisonCallsTheRuntime) {
  int t = new_label(), f = new_label();
  lower("x < y", t, f);
  EXPECT_EQ(count(IC_CALL), 1) << dump();
  const IC *cmp = find(IC_COMPARE);
  ASSERT_NE(cmp, nullptr) << dump();
  EXPECT_EQ(type_code_of(cmp->typf), T_INT);
  EXPECT_TRUE(cmp->q2.flags & OP_CONST);
  EXPECT_NE(find(IC_BLT), nullptr) << dump();
}

// For equality the int result of the call is only tested against zero, so there is no compare IC
// at all.
TEST_F(Lower, LongLongEqualityCallsTheRuntimeThenTests) {
  int t = new_label(), f = new_label();
  lower("x == y", t, f);
  EXPECT_EQ(count(IC_CALL), 1) << dump();
  EXPECT_EQ(find(IC_COMPARE), nullptr) << dump();
  EXPECT_NE(find(IC_TEST), nullptr) << dump();
  EXPECT_NE(find(IC_BEQ), nullptr) << dump();
}

TEST_F(Lower, AndSkipsTheRightOperand) {
  int t = new_label(), f = new_label();
  lower("a && b", t, f);
  // test a; beq F; label M; test b; beq F (the bra/bne pairs inverted by append_ic)
  EXPECT_EQ(codes(), "test beq label test bne bra") << dump();
  // The only beq in the list is the one for a: if a is zero, control goes straight to f and the
  // test of b is skipped.
  EXPECT_EQ(find(IC_BEQ)->typf, f);
}

// The ! produces no IC of its own. The inner comparison is lowered with the two labels exchanged,
// so blt now leads to f and bra to t.
TEST_F(Lower, NegationExchangesTheLabels) {
  int t = new_label(), f = new_label();
  lower("!(a < b)", t, f);
  EXPECT_EQ(codes(), "compare blt bra") << dump();
  EXPECT_EQ(find(IC_BLT)->typf, f);
  EXPECT_EQ(find(IC_BRA)->typf, t);
}

TEST_F(Lower, ConditionAsValueIsMaterialized) {
  optflags = OPT_ON;
  lower("a = b || c");
  EXPECT_EQ(count(IC_MOVE), 3) << dump();  // 0, 1, and the assignment
  EXPECT_EQ(count(IC_LABEL), 4) << dump();
}

// One call of gen_test with a constant operand: branch is the conditional branch asked for, value
// the constant tested against zero, and jumps tells whether that branch would be taken.
struct constant_test_case {
  int branch;
  int64_t value;
  bool jumps;
};

TEST_F(Lower, TestOfConstants) {
  const constant_test_case cases[] = {
      {IC_BEQ, 0, true}, {IC_BEQ, 5, false}, {IC_BNE, 0, false}, {IC_BNE, 5, true}};
  for (const constant_test_case &c : cases) {
    free_IC(first_ic);
    first_ic = last_ic = nullptr;
    // The outcome is known while lowering, so no test IC is made. A branch that is taken becomes a
    // plain bra, such as beq on 0 or bne on 5; one that is not taken leaves the list empty.
    operand o{};
    o.flags = OP_CONST;
    o.val = make_int_constant(c.value, T_INT);
    gen_test(&o, T_INT, c.branch, 7);
    EXPECT_EQ(codes(), c.jumps ? "bra" : "") << c.branch << " " << c.value;
  }
}

TEST_F(Lower, ConditionalExpressionShape) {
  optflags = OPT_ON;
  lower("a = b ? c : 4");
  // test b; beq F; label T; move c; bra E; label F; move 4; label E; move -> a
  EXPECT_EQ(codes(), "test beq label move bra label move label move") << dump();
}

TEST_F(Lower, ConditionalWithConstantConditionLowersOneArm) {
  // The condition is the constant 1, so only g(1, 2) is lowered. With a single arm left there is
  // nothing to branch around, hence no label.
  parse_text("1 ? g(1, 2) : g(3, 4)", false);
  ExprNode *e = expression();
  pp_release_unit();
  ASSERT_TRUE(type_expression(e, nullptr));
  lower_expr(e, 0, 0);
  trees.push_back(e);
  EXPECT_EQ(count(IC_CALL), 1) << dump();
  EXPECT_EQ(count(IC_LABEL), 0) << dump();
}

// ---- assignments, increments, pointers ---------------------------------------------------

TEST_F(Lower, CompoundAssignmentUsesLeftAsSourceAndTarget) {
  lower("a += b");
  ASSERT_EQ(codes(), "add") << dump();
  const IC *add = find(IC_ADD);
  // a is read and written in place, which is why no scratch register appears even without the
  // optimizer.
  EXPECT_EQ(add->q1.v, add->z.v);
  EXPECT_EQ(add->z.v, find_var("a", 0));
}

TEST_F(Lower, PostIncrementCopiesTheOldValue) {
  optflags = OPT_ON;
  // The value of a++ is the old a, so it must be copied to a temporary before the add changes a.
  // The operand of the tree then names that temporary, not a.
  ExprNode *e = lower("a++");
  EXPECT_EQ(codes(), "move add") << dump();
  EXPECT_TRUE(e->o.flags & OP_SCRATCH);
  EXPECT_EQ(find(IC_ADD)->z.v, find_var("a", 0));
}

TEST_F(Lower, PointerIncrementAddsThePointeeSize) {
  lower("++ip");
  const IC *p = find(IC_ADDI2P);
  ASSERT_NE(p, nullptr) << dump();
  // In this IC typf is the type of the integer operand and typf2 that of the pointer. The constant
  // added is the size of the pointee, not 1.
  EXPECT_EQ(type_code_of(p->typf), T_INT);
  EXPECT_TRUE(is_pointer_code(type_code_of(p->typf2)));
  host_value v = read_constant(p->q2.val, T_INT);
  EXPECT_EQ(v.s, sizetab[T_INT]);
}

TEST_F(Lower, PointerPlusIntegerIsScaled) {
  optflags = OPT_ON;
  lower("ip = ip + a");
  // pmult by the int size becomes a shift (size 2) or a multiplication
  const IC *p = find(IC_ADDI2P);
  ASSERT_NE(p, nullptr) << dump();
  EXPECT_TRUE(find(IC_LSL) || find(IC_MUL)) << dump();
}

TEST_F(Lower, DereferenceOfPointerVariable) {
  lower("a = *ip");
  const IC *m = find(IC_MOVE);
  ASSERT_NE(m, nullptr) << dump();
  // The operand names ip itself; DREFOBJ makes the move read the object ip points to instead of
  // the pointer.
  EXPECT_TRUE(m->q1.flags & DREFOBJ);
  EXPECT_EQ(m->q1.v, find_var("ip", 0));
}

TEST_F(Lower, MemberThroughPointerAddsTheOffset) {
  // h lies behind the bit-fields, so its offset is not zero and has to be added to sp before the
  // move can read through the sum.
  lower("a = sp->h");
  const IC *p = find(IC_ADDI2P);
  ASSERT_NE(p, nullptr) << dump();
  const IC *m = find(IC_MOVE);
  ASSERT_NE(m, nullptr) << dump();
  EXPECT_TRUE(m->q1.flags & DREFOBJ);
}

TEST_F(Lower, StructAssignmentMovesTheWholeSize) {
  lower("st = *sp");
  const IC *m = find(IC_MOVE);
  ASSERT_NE(m, nullptr) << dump();
  // A move carries its size in q2.val.vmax, which for a struct is the size of the whole object.
  EXPECT_EQ(m->q2.val.vmax, type_size(find_var("st", 0)->vtyp));
}

// A _Bool is set by an increment and flipped by a decrement: adding or
// subtracting 1 would store 2 (or 255) into it, or 0 into a one-bit field.
TEST_F(Lower, BoolIncrementSetsAndDecrementFlips) {
  struct bool_case {
    const char *expression;
    int code;  // the operation that computes the new value (0: a constant 1)
  };
  // bs.k repeats the cases for a one-bit field, where the new value has to be merged into the
  // container instead of being moved.
  const bool_case cases[] = {{"bo++", 0}, {"++bo", 0}, {"bo--", IC_EOR}, {"--bo", IC_EOR},
                             {"bs.k++", 0}, {"--bs.k", IC_EOR}};
  ::testing::internal::CaptureStderr();
  parse_text("struct bits { _Bool k:1; } bs;", true);  // warning 51: non-portable field type
  ::testing::internal::GetCapturedStderr();
  for (const bool_case &c : cases) {
    free_IC(first_ic);
    first_ic = last_ic = nullptr;
    optflags = OPT_ON;
    lower(c.expression);
    EXPECT_EQ(count(IC_ADD) + count(IC_SUB), 0) << c.expression << "\n" << dump();
    if (c.code) {
      // Exclusive or with 1 turns 0 into 1 and 1 into 0, which is what a decrement does to a
      // _Bool.
      const IC *e = find(c.code);
      ASSERT_NE(e, nullptr) << c.expression << "\n" << dump();
      EXPECT_EQ(read_constant(e->q2.val, e->typf).s, 1) << c.expression;
    } else {
      // Accepts two ways to store the constant 1: a move with 1 as its source for bo, or an or
      // with 1 into the container for bs.k. The constant is therefore read from q1 for a move and
      // from q2 for an or.
      bool stores_one = false;
      for (IC *p = first_ic; p; p = p->next)
        stores_one |= (p->code == IC_MOVE || p->code == IC_OR) && (p->q2.flags & OP_CONST || p->q1.flags & OP_CONST) &&
                      read_constant((p->code == IC_MOVE ? p->q1 : p->q2).val, p->typf).s == 1;
      EXPECT_TRUE(stores_one) << c.expression << "\n" << dump();
    }
  }
}

// ---- bit-fields -------------------------------------------------------------------------

TEST_F(Lower, BitfieldStoreOfConstantIsMaskedAndYieldsTheMaskedValue) {
  // 9 is 1001 in binary, and the three bits of f keep 001. The value of the expression is thus the
  // constant 1, known without reading the field back.
  ExprNode *e = lower("st.f = 9");
  EXPECT_TRUE(e->o.flags & OP_CONST);
  EXPECT_EQ(read_constant(e->o.val, T_INT).s, 1);
  // container masked with the hole, then or'ed with the (constant) field
  EXPECT_NE(find(IC_AND), nullptr) << dump();
  const IC *o = find(IC_OR);
  ASSERT_NE(o, nullptr) << dump();
  EXPECT_EQ(o->z.v, find_var("st", 0));
}

TEST_F(Lower, BitfieldStoreShiftsIntoPlace) {
  optflags = OPT_ON;
  lower("st.g = a");
  // The first and cuts a down to five bits and lsl moves them to bit 3. The second and clears the
  // old field in the container, and or puts the new bits in.
  EXPECT_EQ(codes(), "and lsl and or") << dump();
  host_value s = read_constant(find(IC_LSL)->q2.val, T_INT);
  EXPECT_EQ(s.s, 3);
}

// The value of an assignment to a bit-field is what the field then holds: a
// signed field gives the stored bits sign-extended (-1 into int f:3 is -1,
// not 7), an unsigned one the masked bits.
TEST_F(Lower, BitfieldAssignmentYieldsTheValueTheFieldHolds) {
  struct constant_case {
    const char *expression;
    int64_t value;
  };
  // The low bits of each constant decide. For f, 4 is 100 in binary, so its top bit is the sign
  // and the value is -4. For g, 40 is 101000, of which the low five bits 01000 give 8, and -1
  // gives 31.
  const constant_case constants[] = {
      {"a = (st.f = -1)", -1}, {"a = (st.f = 9)", 1}, {"a = (st.f = 3)", 3}, {"a = (st.f = 4)", -4},
      {"a = (st.g = 40)", 8}, {"a = (st.g = -1)", 31}};
  optflags = OPT_ON;
  for (const constant_case &c : constants) {
    free_IC(first_ic);
    first_ic = last_ic = nullptr;
    lower(c.expression);
    ASSERT_EQ(last_ic->code, IC_MOVE) << c.expression << "\n" << dump();
    ASSERT_TRUE(last_ic->q1.flags & OP_CONST) << c.expression << "\n" << dump();
    EXPECT_EQ(read_constant(last_ic->q1.val, last_ic->typf).s, c.value) << c.expression;
  }
  // A value that is not constant is sign-extended by the shifts of a load.
  const char *const signed_values[] = {"a = (st.f = b)", "a = ++st.f", "a = (st.f += b)"};
  // The last IC must be a signed right shift by 13. A left shift has first brought the field's
  // sign bit to bit 15, so shifting back by 16 - 3 copies it into the upper bits. An unsigned
  // shift would yield 7 where -1 is stored.
  for (const char *e : signed_values) {
    free_IC(first_ic);
    first_ic = last_ic = nullptr;
    lower(e);
    ASSERT_EQ(last_ic->code, IC_LSR) << e << "\n" << dump();
    EXPECT_FALSE(last_ic->typf & Q_UNSIGNED) << e;
    EXPECT_EQ(read_constant(last_ic->q2.val, T_INT).s, 16 - 3) << e;
    EXPECT_EQ(last_ic->z.v, find_var("a", 0)) << e;
  }
}

// An assignment whose value is thrown away (an expression statement) does
// not compute the sign extension.
TEST_F(Lower, DiscardedBitfieldAssignmentIsNotSignExtended) {
  optflags = OPT_ON;
  struct statement_case {
    const char *text;
    int reads;  // lsr ICs of reading the field before the store
  };
  // A plain store never needs the old field value, while ++ and -= must load it once, and that
  // load ends in an lsr. One lsr more would be the extension of the unused result.
  const statement_case statements[] = {{"st.f = b", 0}, {"++st.f", 1}, {"st.f -= b", 1}};
  for (const statement_case &c : statements) {
    const char *text = c.text;
    free_IC(first_ic);
    first_ic = last_ic = nullptr;
    parse_text(text, false);
    ExprNode *e = expression();
    pp_release_unit();
    ASSERT_NE(e, nullptr) << text;
    ASSERT_TRUE(type_expression(e, nullptr)) << text;
    trees.push_back(e);
    // lower_void tells lowering that nobody uses the value, so the or that stores the container is
    // the last IC.
    lower_void(e);
    EXPECT_EQ(last_ic->code, IC_OR) << text << "\n" << dump();
    EXPECT_EQ(count(IC_LSR), c.reads) << text << "\n" << dump();
  }
}

TEST_F(Lower, BitfieldLoadShiftsLeftThenRight) {
  optflags = OPT_ON;
  lower("a = st.g");
  // g: offset 3, width 5 in a 16-bit unit: lsl 8, lsr 11
  ASSERT_EQ(codes(), "lsl lsr") << dump();
  EXPECT_EQ(read_constant(find(IC_LSL)->q2.val, T_INT).s, 16 - 5 - 3);
  EXPECT_EQ(read_constant(find(IC_LSR)->q2.val, T_INT).s, 16 - 5);
  // The shift back must be unsigned, so that zeros fill the upper bits even if the top bit of g is
  // set.
  EXPECT_TRUE(find(IC_LSR)->typf & Q_UNSIGNED);
}

// ---- calls and inline expansions ----------------------------------------------------------

TEST_F(Lower, StrlenOfLiteralIsAConstantWithOptimizer) {
  optflags = OPT_ON;
  // The length is known from the literal, so neither a call nor a loop remains, only the move of 3
  // into a.
  lower("a = strlen(\"abc\")");
  ASSERT_EQ(codes(), "move") << dump();
  EXPECT_EQ(read_constant(find(IC_MOVE)->q1.val, T_INT).s, 3);
}

TEST_F(Lower, StrlenStaysACallWithoutOptimizer) {
  lower("a = strlen(\"abc\")");
  EXPECT_EQ(count(IC_CALL), 1) << dump();
}

TEST_F(Lower, MemcpyOfConstantSizeIsABlockMove) {
  optflags = OPT_ON;
  lower("memcpy(buf, src, 16)");
  ASSERT_EQ(codes(), "move") << dump();
  // The constant byte count of the call becomes the size of a single move IC.
  EXPECT_EQ(find(IC_MOVE)->q2.val.vmax, 16);
}

TEST_F(Lower, BlockMoveAlignmentIsThatOfBothObjects) {
  optflags = OPT_ON;
  lower("memcpy(words, copy, 16)");
  ASSERT_EQ(codes(), "move") << dump();
  // For a block move typf2 holds the alignment that source and target both guarantee. Two int
  // arrays give that of int; with the char array buf on one side it drops to 1.
  EXPECT_EQ(find(IC_MOVE)->typf2, align[T_INT]);
  free_IC(first_ic);
  first_ic = last_ic = nullptr;
  lower("memcpy(words, buf, 16)");
  EXPECT_EQ(find(IC_MOVE)->typf2, 1);
}

TEST_F(Lower, MemcpyAboveTheLimitStaysACall) {
  optflags = OPT_ON;
  // The limit is a size in bytes: 16 exceeds 8, so the call is kept.
  inline_memcpy = 8;
  lower("memcpy(buf, src, 16)");
  EXPECT_EQ(count(IC_CALL), 1) << dump();
}

TEST_F(Lower, StrcpyOfLiteralMovesItsBytes) {
  optflags = OPT_ON;
  lower("strcpy(buf, \"hello\")");
  ASSERT_EQ(codes(), "move") << dump();
  // Five letters and the terminating zero make 6 bytes.
  EXPECT_EQ(find(IC_MOVE)->q2.val.vmax, 6);
}

// sq(v) stored as inline code: mul v,v -> t; set-return t.
TEST_F(Lower, CallOfFunctionWithInlineCodeIsInlined) {
  parse_text("int sq(int v);", true);
  var_desc *sq = find_var("sq", 0);
  ASSERT_NE(sq, nullptr);
  // The inline code is built by hand, standing in for what compiling a body of sq would have
  // stored. It needs the variables the body uses, chained in saved_vars with the parameter v first
  // and the temporary t after it, and the list of ICs from inline_code to inline_end.
  sq->fi = new_fi();
  var_desc *v = new_var_record(1, 0, "t.c", nullptr);
  // The parameter takes its identifier from the prototype of sq.
  v->identifier = sq->vtyp->exact->members[0].identifier;
  v->storage_class = SC_AUTO;
  v->vtyp = new_typ();
  v->vtyp->flags = T_INT;
  var_desc *t = new_var_record(1, 0, "t.c", nullptr);
  t->identifier = empty_identifier;
  t->storage_class = SC_AUTO;
  t->vtyp = new_typ();
  t->vtyp->flags = T_INT;
  v->next = t;
  sq->fi->saved_vars = v;
  IC *mul = new_IC(), *ret = new_IC();
  mul->code = IC_MUL;
  mul->typf = T_INT;
  mul->q1.flags = mul->q2.flags = mul->z.flags = OP_VAR;
  mul->q1.v = mul->q2.v = v;
  mul->z.v = t;
  ret->code = IC_SETRETURN;
  ret->typf = T_INT;
  ret->q1.flags = OP_VAR;
  ret->q1.v = t;
  mul->next = ret;
  ret->prev = mul;
  sq->fi->inline_code = mul;
  sq->fi->inline_end = ret;
  // Inlining needs OPT_INLINE as well; further down the same expression is lowered with OPT_ON
  // alone and stays a call.
  optflags = OPT_ON | OPT_INLINE;
  lower("a = sq(b)");
  // b into the parameter copy, the body, and set-return as the move into a
  // (the result temporary's move combined with the assignment)
  ASSERT_EQ(codes(), "move mul move") << dump();
  const IC *m = find(IC_MUL);
  // The body must work on a fresh copy of the parameter. If it used v itself, two expansions of sq
  // would share one variable.
  EXPECT_NE(m->q1.v, v);
  EXPECT_EQ(m->q1.v, first_ic->z.v);  // the parameter copy received b
  EXPECT_EQ(last_ic->z.v, find_var("a", 0));
  optflags = OPT_ON;
  free_IC(first_ic);
  first_ic = last_ic = nullptr;
  lower("a = sq(b)");
  EXPECT_EQ(count(IC_CALL), 1) << dump();
  // Unhooks the variable list from sq before v is freed, so that the function record does not keep
  // a pointer to a freed variable.
  sq->fi->saved_vars = nullptr;
  free_var(v);
}

TEST_F(Lower, BlockMoveOfNonPointersIsError39) {
  ExprNode *a = lower("a");
  ExprNode *b = lower("b");
  ::testing::internal::CaptureStderr();
  // block_move expects pointers to the two objects, but a and b are plain ints, so it must report
  // error 39. The message goes to stderr, which is captured to look for the number.
  block_move(a, b, 4);
  std::string messages = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(messages.find("39"), std::string::npos) << messages;
}

// ---- strings, compound literals, initializers ---------------------------------------------

TEST_F(Lower, IdenticalStringsMergeWithMergeStrings) {
  merge_strings = true;
  ExprNode *e1 = lower("p = \"xy\"");
  ExprNode *e2 = lower("p = \"xy\"");
  (void)e1;
  (void)e2;
  // Both assignments were appended to one list, so the next IC after the first move belongs to the
  // second literal. Equal q1.v means that both take the address of one shared string variable.
  const IC *m1 = find(IC_MOVE);
  ASSERT_NE(m1, nullptr);
  ASSERT_NE(m1->next, nullptr) << dump();
  EXPECT_TRUE(m1->q1.flags & VARADR);
  EXPECT_EQ(m1->q1.v, m1->next->q1.v);
}

TEST_F(Lower, IdenticalStringsStayApartByDefault) {
  lower("p = \"xy\"");
  lower("p = \"xy\"");
  const IC *m1 = find(IC_MOVE);
  ASSERT_NE(m1->next, nullptr) << dump();
  // SetUp switched merge_strings off, so each literal gets its own variable although the text is
  // the same.
  EXPECT_NE(m1->q1.v, m1->next->q1.v);
}

TEST_F(Lower, CompoundLiteralIsInitializedTemporary) {
  lower("ip = (int[]){a, 2}");
  // two element moves into the temporary, then its address into ip
  EXPECT_EQ(codes(), "move move move") << dump();
  const IC *last = last_ic;
  EXPECT_TRUE(last->q1.flags & VARADR);
  // The variable whose address goes into ip must be the one that the first element was moved to.
  EXPECT_EQ(last->q1.v, first_ic->z.v);
}

TEST_F(Lower, AutomaticInitializerUsesTheHooks) {
  // These are block-scope declarations, so the text is not parsed as a unit, and each call of
  // declaration() handles one of them. Their initializers reach lowering through the hooks
  // connected in SetUp.
  parse_text("int z = a + 1; struct s w = { 1, a };", false);
  declaration(DECL_BLOCK);
  declaration(DECL_BLOCK);
  pp_release_unit();
  EXPECT_NE(find(IC_ADD), nullptr) << dump();
  EXPECT_NE(find(IC_OR), nullptr) << dump();  // the bit-field g from a
}

TEST_F(Lower, SuppressedGenerationAppendsNothing) {
  // Lowering still walks these trees, which cover calls, bit-fields, library comparisons, an
  // inlinable function and struct values, but no IC may reach the list. The flag is global and has
  // to be switched off again by hand.
  ic_suppressed = true;
  lower("a = g(b, c) + st.g++ + (x < y) + strlen(\"ab\")");
  lower("b ? st : *sp");
  ic_suppressed = false;
  EXPECT_EQ(first_ic, nullptr) << dump();
}

TEST_F(Lower, StructConditionalCopiesIntoATemporary) {
  optflags = OPT_ON;
  ExprNode *e = lower("a ? st : *sp");
  // Each arm copies its struct into the same kind of result, a scratch variable, so there is one
  // move per arm, each of the full struct size.
  EXPECT_EQ(count(IC_MOVE), 2) << dump();
  EXPECT_TRUE((e->o.flags & (OP_VAR | OP_SCRATCH)) == (OP_VAR | OP_SCRATCH)) << dump();
  EXPECT_EQ(find(IC_MOVE)->q2.val.vmax, type_size(find_var("st", 0)->vtyp));
}

TEST_F(Lower, CommaReleasesTheUnusedValue) {
  ExprNode *e = lower("(b + c, a - c)");
  // the scratch register of b + c is released before a - c is computed
  EXPECT_EQ(codes(), "allocreg add freereg allocreg sub") << dump();
  // The register of a - c still holds the value of the whole expression, so no freereg ends the
  // list. It is up to the caller to release it.
  release_result(&e->o);
}

// Without the optimizer every scratch register taken is given back.
TEST_F(Lower, ScratchRegistersAreBalanced) {
  const char *const expressions[] = {
      "sp->g = a", "sp->g++", "++sp->g", "sp->g += b", "a = sp->f", "*ip++ = a", "a = *ip--", "ip[a] += 3",
      "a = b ? c : sp->h", "st = *sp", "a = (b < c) + (x == y)", "a = g(b, g(c, a))", "x = x * y", "d = d + a",
      "a = ip - ip", "(a, b + c)", "sp->h = sp->f = 3", "ch += 1", "l <<= a", "x <<= a", "d++", "d = -d",
      "a = d < 1.0", "a = d ? 1 : 2", "ch = d", "x = x / y % l", "bo = d", "d = x", "a = (sp->f = b)", "a = ++sp->f", "a = (st.f -= b)"};
  for (const char *e : expressions) {
    free_IC(first_ic);
    first_ic = last_ic = nullptr;
    // Starts each expression with no register taken, so that one left over is blamed on the
    // expression that took it.
    reset_scratch_registers();
    ExprNode *n = lower(e);
    // The result may still occupy a register that belongs to the caller. It has to be given back
    // before the check, or it would look like a leak.
    release_result(&n->o);
    for (int r = 1; r <= MAXR; ++r) EXPECT_FALSE(register_is_allocated(r)) << e << " " << regnames[r] << "\n" << dump();
  }
}

TEST_F(Lower, LongChainsLowerWithoutDeepRecursion) {
  optflags = OPT_ON;
  // Both chains nest to the left, giving a tree about 50000 levels deep. Walking down the left
  // operands by recursion could exhaust the stack.
  std::string sum = "a = a", both = "b";
  for (int i = 0; i < 50000; ++i) {
    sum += "+b";
    both += "&&c";
  }
  lower(sum);
  EXPECT_EQ(count(IC_ADD), 50000);
  free_IC(first_ic);
  first_ic = last_ic = nullptr;
  lower(both, new_label(), new_label());
  // 50000 times && joins 50001 operands, and each is tested once.
  EXPECT_EQ(count(IC_TEST), 50001);
}

// Comparisons nest to the left too: each inner one becomes 0 or 1 that the next
// compares, whether the chain is a value or a condition.
TEST_F(Lower, LongComparisonChainsLowerWithoutDeepRecursion) {
  optflags = OPT_ON;
  // The two operators of a pair alternate along the chain, so "<=" and ">=" give a<=b>=b<=b and so
  // on. The pairs mix equality with ordering as well as repeating one operator.
  const char *const operators[][2] = {{"==", "=="}, {"!=", "!="}, {"<", "<"}, {"<=", ">="}, {"==", "<"}, {"!=", ">"}};
  for (const auto &ops : operators) {
    std::string chain = "a";
    for (int i = 0; i < 50000; ++i) chain += std::string(ops[i % 2]) + "b";
    for (bool as_condition : {false, true}) {
      // The list freed at the end of the previous round is still pointed to, so both pointers are
      // cleared before anything is appended.
      first_ic = last_ic = nullptr;
      if (as_condition) lower(chain, new_label(), new_label());
      else lower(chain);
      EXPECT_EQ(count(IC_COMPARE), 50000) << ops[0] << ops[1] << " as condition " << as_condition;
      free_IC(first_ic);
    }
  }
  // TearDown frees first_ic again, so it must not point to the list that the last round has
  // already freed.
  first_ic = last_ic = nullptr;
}

TEST_F(Lower, LongBitwiseAndShiftChainsLowerWithoutDeepRecursion) {
  optflags = OPT_ON;
  // Pairs the source operator with the IC it becomes. The right operand is the variable b, so no
  // step can be folded and each of the 50000 operators leaves one IC.
  const struct {
    const char *op;
    int code;
  } operators[] = {{"|", IC_OR}, {"^", IC_EOR}, {"&", IC_AND}, {"<<", IC_LSL}, {">>", IC_LSR}};
  for (const auto &o : operators) {
    std::string chain = "a";
    for (int i = 0; i < 50000; ++i) chain += std::string(o.op) + "b";
    first_ic = last_ic = nullptr;
    lower(chain);
    EXPECT_EQ(count(o.code), 50000) << o.op;
    free_IC(first_ic);
  }
  // Cleared for the same reason as in the comparison chains: the list is already freed when
  // TearDown runs.
  first_ic = last_ic = nullptr;
}

}  // namespace
