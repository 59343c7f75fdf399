// Promotions and usual arithmetic conversions on 16-bit int, constant
// conversion checks of assignments, and casts.
#include "typing_fixture.h"

namespace {

// Two type words and their common type. The test tries the operands in both orders, so expected
// must not depend on which comes first.
struct conversion_case {
  int a, b, expected;
};

// A plain TEST without the fixture, so it has to call target_init itself before anything asks for
// type sizes. A type whose values fit in a 16-bit int promotes to int even when it is unsigned.
// Promotion keeps volatile but drops the _Bool mark.
TEST(TypingConversions, PromotionsAndUsualConversionsFollowTargetSizes) {
  target_init();
  const int U = Q_UNSIGNED;
  EXPECT_EQ(promote(T_CHAR), T_INT);
  EXPECT_EQ(promote(T_CHAR | U), T_INT);
  EXPECT_EQ(promote(T_SHORT | U), T_INT | U);  // unsigned short does not fit a 16-bit int
  EXPECT_EQ(promote(T_CHAR | U | Q_BOOL), T_INT);
  EXPECT_EQ(promote(T_SHORT | Q_VOLATILE), T_INT | Q_VOLATILE);
  EXPECT_EQ(default_promotion(T_FLOAT), T_DOUBLE);
  // long with unsigned int gives long, not unsigned long, because a 32-bit long holds every 16-bit
  // unsigned value. long long with unsigned long works the same way. A floating type wins over an
  // integer one whatever their sizes, as float with long shows.
  const conversion_case cases[] = {
      {T_INT, T_INT | U, T_INT | U},       {T_LONG, T_INT | U, T_LONG},
      {T_LONG | U, T_INT, T_LONG | U},     {T_LLONG, T_LONG | U, T_LLONG},
      {T_CHAR, T_SHORT, T_INT},            {T_FLOAT, T_LONG, T_FLOAT},
      {T_DOUBLE, T_FLOAT, T_DOUBLE},       {T_LDOUBLE, T_INT, T_LDOUBLE},
      {T_INT | Q_VOLATILE, T_LONG, T_LONG | Q_VOLATILE},
  };
  for (const conversion_case &c : cases) {
    EXPECT_EQ(usual_conversions(c.a, c.b), c.expected) << c.a << " " << c.b;
    EXPECT_EQ(usual_conversions(c.b, c.a), c.expected) << c.b << " " << c.a;
  }
}

TEST_F(Typing, ConstantAssignmentsReportTruncationAndSignChange) {
  // A null message demands that nothing at all was reported, which is stricter than the absence of
  // one particular text.
  struct row {
    int target;
    int64_t value;
    int source;
    const char *message;  // nullptr: none
  };
  // A value too wide for the target is truncated; one that fits the bits but reads back
  // differently is sign-changed. For a 16-bit int, 40000 fits but reads as -25536, while 70000
  // needs 17 bits and leaves 4464. The _Bool row is silent because 5 simply becomes true.
  const row rows[] = {
      {T_CHAR, 300, T_INT, "constant implicitly truncated"},
      {T_CHAR | Q_UNSIGNED, -1, T_INT, "constant implicitly sign-changed"},
      {T_INT | Q_UNSIGNED, -1, T_INT, "constant implicitly sign-changed"},
      {T_CHAR, 100, T_INT, nullptr},
      {T_INT, 40000, T_LONG, "constant implicitly sign-changed"},
      {T_INT, 70000, T_LONG, "constant implicitly truncated"},
      {T_LONG, 65535, T_INT | Q_UNSIGNED, nullptr},
      {T_CHAR | Q_UNSIGNED | Q_BOOL, 5, T_INT, nullptr},
  };
  for (const row &r : rows) {
    EXPECT_TRUE(assign(ty(r.target), num(r.value, r.source)));
    if (r.message) {
      EXPECT_TRUE(said(r.message)) << r.target << " " << r.value << ": " << messages;
    } else {
      EXPECT_EQ(messages, "") << r.target << " " << r.value;
    }
  }
  // Losing a fraction counts as truncation too, so 1.5 to int gives the same message as an integer
  // that is too wide.
  EXPECT_TRUE(assign(ty(T_INT), fnum(1.5)));
  EXPECT_TRUE(said("constant implicitly truncated"));
  // Rounding a double constant to float loses no magnitude; overflowing does.
  EXPECT_TRUE(assign(ty(T_FLOAT), fnum(0.1)));
  EXPECT_EQ(messages, "");
  // In the default format every floating type has one range: a double constant
  // already holds the largest value (its literal was reported), so converting it
  // to float loses nothing more.
  EXPECT_TRUE(assign(ty(T_FLOAT), fnum(1e300)));
  EXPECT_EQ(messages, "");
  // The initializer hook converts the checked constant to the target type.
  ExprNode *b = num(5);
  trees.push_back(b);
  type_desc *bool_type = ty(T_CHAR | Q_UNSIGNED | Q_BOOL);
  owned_types.push_back(bool_type);
  // The node is typed before it is checked. Both calls receive the address of b and may replace
  // the node, so b is read again afterwards.
  ASSERT_TRUE(typing_type_tree(&b));
  ASSERT_TRUE(typing_check_assignment(&b, bool_type));
  // 5 becomes 1 because conversion to _Bool tests against zero instead of keeping low bits.
  EXPECT_EQ(value(b), 1);
}

// A doubtful assignment is reported and still returns true; only an impossible one returns false.
// s1 and s2 have identical members yet are different types, so matching layouts do not make
// records compatible.
TEST_F(Typing, AssignmentCompatibility) {
  var("l", ty(T_LONG));
  var("p", ptr(ty(T_INT)));
  var("cp", ptr(ty(T_CHAR | Q_CONST)));
  var("s1", record(T_STRUCT, {{"a", ty(T_INT)}}));
  var("s2", record(T_STRUCT, {{"a", ty(T_INT)}}));
  var("pp", ptr(ptr(ty(T_INT | Q_CONST))));

  EXPECT_TRUE(assign(ty(T_INT), id("l")));
  EXPECT_TRUE(said("cast to narrow type may cause loss of precision"));
  EXPECT_TRUE(assign(ptr(ty(T_INT)), num(5)));
  EXPECT_TRUE(said("only 0 should be assigned to pointer"));
  EXPECT_TRUE(assign(ptr(ty(T_INT)), num(0)));
  EXPECT_EQ(messages, "");
  EXPECT_TRUE(assign(ptr(ty(T_CHAR)), id("cp")));
  EXPECT_TRUE(said("assignment discards const"));
  EXPECT_TRUE(assign(ptr(ty(T_LONG)), id("p")));
  EXPECT_TRUE(said("assignment of different pointers"));
  EXPECT_TRUE(assign(ptr(ty(T_VOID)), id("p")));
  EXPECT_EQ(messages, "");
  // The differing const sits two levels down, on the int behind both pointers, so the message
  // speaks of different qualifiers and not of a discarded const.
  EXPECT_TRUE(assign(ptr(ptr(ty(T_INT))), id("pp")));
  EXPECT_TRUE(said("pointer assignment with different qualifiers"));
  var_desc *s1 = find_var("s1", 0);
  EXPECT_FALSE(assign(clone_typ(s1->vtyp), id("s2")));
  EXPECT_TRUE(said("assignment of different structs/unions"));
  // A clone of the type of s1 still matches s1, so compatibility must not rest on comparing
  // type_desc addresses.
  EXPECT_TRUE(assign(clone_typ(s1->vtyp), id("s1")));
  EXPECT_FALSE(assign(ty(T_INT), id("s1")));
  EXPECT_TRUE(said("invalid types for assignment"));
}

// A returned array or function is checked as the pointer it decays to.
TEST_F(Typing, AssignmentCheckDecaysArraysAndFunctions) {
  var("s", array(ty(T_CHAR | Q_CONST), 3));
  var("f", function(ty(T_INT), {}));
  ExprNode *a = id("s");
  trees.push_back(a);
  ASSERT_TRUE(type_expression(a, nullptr));
  type_desc *cp = ptr(ty(T_CHAR | Q_CONST));
  owned_types.push_back(cp);
  // Flushed before capture starts, so that text buffered earlier is not counted among the messages
  // of these checks.
  fflush(stderr);
  testing::internal::CaptureStderr();
  EXPECT_TRUE(check_assignment(cp, a));
  ExprNode *g = id("f");
  trees.push_back(g);
  ASSERT_TRUE(type_expression(g, nullptr));
  type_desc *fp = ptr(function(ty(T_INT), {}));
  owned_types.push_back(fp);
  EXPECT_TRUE(check_assignment(fp, g));
  fflush(stderr);
  messages = testing::internal::GetCapturedStderr();
  EXPECT_EQ(messages, "");
  // Both expressions now print as address nodes. a and g were passed as plain pointers, so the
  // decay happened inside the nodes and not by swapping in new ones.
  EXPECT_EQ(show(a), "(address-of-array s)");
  EXPECT_EQ(show(g), "(address-of f)");
}

// A const object has its own message, while an array and a literal share the one about a missing
// lvalue. An array has an address but cannot be assigned as a whole.
TEST_F(Typing, AssignmentOperatorChecksItsLeftSide) {
  var("c", ty(T_INT | Q_CONST));
  var("a", array(ty(T_INT), 4));
  var("i", ty(T_INT));
  EXPECT_FALSE(check(op(IC_MOVE, id("c"), num(1))));
  EXPECT_TRUE(said("assignment to constant type"));
  EXPECT_FALSE(check(op(IC_MOVE, id("a"), num(1))));
  EXPECT_TRUE(said("lvalue required for assignment"));
  EXPECT_FALSE(check(op(IC_MOVE, num(2), num(1))));
  EXPECT_TRUE(said("lvalue required for assignment"));
  ExprNode *t = op(IC_MOVE, id("i"), num(1, T_LONG));
  EXPECT_TRUE(check(t));
  EXPECT_EQ(word(t->right), T_INT);  // the constant takes the target's type
  EXPECT_TRUE(t->sidefx);
  // i += 1: the operator node keeps sharing the left operand.
  ExprNode *c = compound(IC_ADD, id("i"), num(1));
  EXPECT_TRUE(check(c));
  // The same node hangs under both the assignment and its operator. Code that replaces one of
  // these pointers must replace the other, or the two stop meaning the same operand.
  EXPECT_EQ(c->right->left, c->left);
}

TEST_F(Typing, Casts) {
  var("i", ty(T_INT));
  var("l", ty(T_LONG));
  var("v", ptr(ty(T_VOID)));
  var("cp", ptr(ty(T_CHAR)));
  var("f", ty(T_FLOAT));
  ExprNode *t = cast(ty(T_CHAR), num(300));
  EXPECT_TRUE(check(t));
  EXPECT_EQ(t->kind, IC_CONSTANT);
  // 300 - 256 = 44. Unlike an assignment, an explicit cast of an integer constant drops the high
  // bits without a message, and the result is folded into a constant node.
  EXPECT_EQ(value(t), 44);
  EXPECT_EQ(messages, "");
  EXPECT_TRUE(check(cast(ty(T_CHAR), id("i"))));
  EXPECT_TRUE(said("cast to narrow type may cause loss of precision"));
  EXPECT_TRUE(check(cast(ptr(ty(T_INT)), num(5))));
  EXPECT_TRUE(said("only 0 should be cast to pointer"));
  EXPECT_FALSE(check(cast(ptr(ty(T_INT)), id("f"))));
  EXPECT_TRUE(said("only integers can be cast to pointers"));
  EXPECT_TRUE(check(cast(ty(T_CHAR), id("cp"))));
  EXPECT_TRUE(said("pointer too large to fit into integer"));
  // _Bool keeps the truth of any value.
  EXPECT_TRUE(check(cast(ty(T_CHAR | Q_UNSIGNED | Q_BOOL), id("cp"))));
  EXPECT_EQ(messages, "");
  EXPECT_TRUE(check(cast(ty(T_CHAR | Q_UNSIGNED | Q_BOOL), id("l"))));
  EXPECT_EQ(messages, "");
  EXPECT_TRUE(check(cast(ptr(ty(T_LONG)), id("cp"))));
  // The warning depends on the alignment table of the current target, so the test asks it instead
  // of fixing one outcome. Where long needs no more alignment than char, there must be no message.
  if (align[T_LONG] > align[T_CHAR]) {
    EXPECT_TRUE(said("pointer cast may cause alignment problems"));
  } else {
    EXPECT_EQ(messages, "");
  }
  EXPECT_TRUE(check(cast(ty(T_VOID), id("i"))));
  // Casting to void is accepted, but the result has no value, so a further cast from it fails.
  EXPECT_FALSE(check(cast(ty(T_INT), cast(ty(T_VOID), id("i")))));
  EXPECT_TRUE(said("casting from void is not allowed"));
  EXPECT_FALSE(check(op(IC_DREF_POINTER, id("v"))));
  EXPECT_TRUE(said("dereferenced object is incomplete"));
}

}  // namespace
