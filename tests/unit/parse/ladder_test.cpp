// Tree shapes of the precedence ladder, postfix and unary operators, argument
// lists, and the parser's recovery after syntax errors.
#include "parse_fixture.h"

namespace {

// The shape is the exact text that show prints for the tree, so spacing and node names count too.
struct ShapeCase {
  const char *source;
  const char *shape;
};

class Ladder : public Parse, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(Ladder, BuildsTheTree) {
  EXPECT_EQ(parse(GetParam().source), GetParam().shape) << GetParam().source;
  EXPECT_EQ(messages, "");
}

// The names are not declared, and the rows still expect no message. Indexing has no node of its
// own: a[i] becomes an add under a dref-pointer, and p->m gives the same tree as (*p).m. The two
// results of ?: hang under a colon node.
INSTANTIATE_TEST_SUITE_P(
    Parse, Ladder,
    ::testing::Values(
        ShapeCase{"a, b = c", "(sequence a (move b c))"},
        ShapeCase{"a = b = c", "(move a (move b c))"},
        ShapeCase{"a ? b, c : d ? e : f", "(?: a (colon (sequence b c) (?: d (colon e f))))"},
        ShapeCase{"a || b || c", "(lor (lor a b) c)"},
        ShapeCase{"a || b && c | d ^ e & f", "(lor a (land b (or c (eor d (and e f)))))"},
        ShapeCase{"a == b < c << d + e * f", "(eq a (lt b (lsl c (add d (mul e f)))))"},
        ShapeCase{"a != b >= c >> d - e % f", "(neq a (ge b (lsr c (sub d (mod e f)))))"},
        ShapeCase{"a <= b > c", "(gt (le a b) c)"},
        ShapeCase{"a - b - c / d / e", "(sub (sub a b) (div (div c d) e))"},
        ShapeCase{"(a + b) * c", "(mul (add a b) c)"},
        ShapeCase{"-a * !b + ~c", "(add (mul (neg a) (negate b)) (not c))"},
        ShapeCase{"+a", "(unary-plus a)"},
        ShapeCase{"&*p", "(address-of (dref-pointer p))"},
        ShapeCase{"*p++", "(dref-pointer (postinc p))"},
        ShapeCase{"++a--", "(preinc (postdec a))"},
        ShapeCase{"--*p", "(predec (dref-pointer p))"},
        ShapeCase{"a[i][j]", "(dref-pointer (add (dref-pointer (add a i)) j))"},
        ShapeCase{"p->m", "(dref-struct (dref-pointer p) m)"},
        ShapeCase{"(*p).m", "(dref-struct (dref-pointer p) m)"},
        ShapeCase{"s.a.b", "(dref-struct (dref-struct s a) b)"},
        ShapeCase{"f()", "(call f)"},
        ShapeCase{"f(a, b = 1, (c, d))", "(call f a (move b 1) (sequence c d))"},
        ShapeCase{"t[1](x)->y", "(dref-struct (dref-pointer (call (dref-pointer (add t 1)) x)) y)"},
        ShapeCase{"(f)(a)++", "(postinc (call f a))"},
        ShapeCase{"a && b", "(land a b)"}));

TEST_F(Parse, CompoundAssignmentSharesItsLeftOperand) {
  struct Op {
    const char *source, *shape;
  };
  const Op ops[] = {{"a += b", "(set+ a (add a b))"},  {"a -= b", "(set+ a (sub a b))"},
                    {"a *= b", "(set+ a (mul a b))"},  {"a /= b", "(set+ a (div a b))"},
                    {"a %= b", "(set+ a (mod a b))"},  {"a <<= b", "(set+ a (lsl a b))"},
                    {"a >>= b", "(set+ a (lsr a b))"}, {"a &= b", "(set+ a (and a b))"},
                    {"a ^= b", "(set+ a (eor a b))"},  {"a |= b = c", "(set+ a (or a (move b c)))"}};
  for (const Op &op : ops) {
    EXPECT_EQ(parse(op.source), op.shape) << op.source;
    // Compares pointers, not shapes: the target of the assignment and the left operand of the
    // arithmetic are one node. Code that walks or frees such a tree reaches it by two paths and
    // must not handle it twice.
    EXPECT_EQ(tree->right->left, tree->left) << op.source;
  }
}

TEST_F(Parse, PragmasBetweenTokensAreSkipped) {
  EXPECT_EQ(parse("a +\n#pragma anything\nb"), "(add a b)");
  EXPECT_EQ(messages, "");
}

TEST_F(Parse, EmptyExpressionIsNothingAndTheTokenStays) {
  // show prints a null tree as "-", so this checks that no node was made.
  EXPECT_EQ(parse("; x"), "-");
  EXPECT_EQ(current_token.kind, tok_semicolon);
  EXPECT_EQ(messages, "");
}

TEST_F(Parse, RoutinesStopAtTheFirstTokenAfterTheConstruct) {
  // The second argument replaces the default routine, expression, which would have taken the comma
  // as an operator and gone on to c.
  parse("a = b, c ;", assignment_expression);
  EXPECT_EQ(show(tree), "(move a b)");
  EXPECT_EQ(current_token.kind, tok_comma);
  parse("a ? b : c = d", conditional_expression);
  EXPECT_EQ(show(tree), "(?: a (colon b c))");
  EXPECT_EQ(current_token.kind, tok_assign);
}

// parse replaces the messages on each call, so a warning from an earlier expression cannot leak
// into the checks that expect none.
TEST_F(Parse, MixedLogicalOperatorsWarnOnlyForAnAndChainBeforeOr) {
  const char *warning = "Hey, do you really know the priority of '&&' vs. '||'?";
  parse("a && b || c");
  EXPECT_TRUE(said(warning));
  parse("a && b && c || d");
  EXPECT_TRUE(said(warning));
  parse("(a && b) || c");
  EXPECT_FALSE(said(warning));
  parse("a || b && c");
  EXPECT_FALSE(said(warning));
}

struct RecoveryCase {
  const char *source;
  const char *message;
  const char *shape;
};

class Recovery : public Parse, public ::testing::WithParamInterface<RecoveryCase> {};

// Each syntax error is reported and parsing goes on as if the missing token
// had been there.
TEST_P(Recovery, ReportsAndGoesOn) {
  EXPECT_EQ(parse(GetParam().source), GetParam().shape) << GetParam().source;
  EXPECT_TRUE(said(GetParam().message)) << messages;
  // Counts the positioned headers, so a follow-on error caused by poor recovery fails the row even
  // when the expected message is there.
  EXPECT_EQ(message_count(), 1) << messages;
}

// In f(a ; the missing comma is the single complaint, although the closing parenthesis is absent
// as well. In f(a,) the empty argument is dropped, leaving (call f a). A misplaced keyword is kept
// as an operand under its own name.
INSTANTIATE_TEST_SUITE_P(
    Parse, Recovery,
    ::testing::Values(RecoveryCase{"f(a b) + 1", ", expected", "(add (call f a b) 1)"},
                      RecoveryCase{"f(a ;", ", expected", "(call f a)"},
                      RecoveryCase{"f(a,) + 1", ") expected", "(add (call f a) 1)"},
                      RecoveryCase{"a[1 + b;", "] expected", "(dref-pointer (add a (add 1 b)))"},
                      RecoveryCase{"(a + b;", ") expected", "(add a b)"},
                      RecoveryCase{"a ? b c", ": expected", "(?: a (colon b c))"},
                      RecoveryCase{"x = int", "illegal use of keyword <int>", "(move x int)"}));

TEST_F(Parse, MaskVariantNamesBecomeNameDotNumber) {
  EXPECT_EQ(parse("__maskm_3_printf(x)"), "(call printf.3 x)");
  // Both names stay as they are: the first has no number after the prefix, the second has nothing
  // after the number.
  EXPECT_EQ(parse("__maskm_x_printf + __maskm_12_"), "(add __maskm_x_printf __maskm_12_)");
}

// A missing operand or member name is fatal ("identifier expected"), also
// when the input ends inside the expression.
TEST_F(Parse, MissingOperandEndsTheRun) {
  // EXPECT_EXIT runs the statement in a child process and reads its stderr itself, hence the
  // variant of parse that does not capture. The fixture's own state in the parent stays untouched.
  for (const char *source : {"a + ;", "p->1", "f(a, (b + ", "a ? -"})
    EXPECT_EXIT(parse_uncaptured(source), ::testing::ExitedWithCode(1), "identifier expected") << source;
}

TEST_F(Parse, ThousandsOfNestedParenthesesAndOperators) {
  // Parentheses leave no node behind, so 1400 levels still print as a bare x.
  std::string source = std::string(1400, '(') + "x" + std::string(1400, ')');
  EXPECT_EQ(parse(source), "x");
  source.clear();
  // Alternates two operators, 2000 in total, because two minus signs in a row would be read as a
  // decrement.
  for (int i = 0; i < 1000; ++i) source += "-!";
  parse(source + "x");
  EXPECT_EQ(messages, "");
}

TEST_F(Parse, DeeperNestingEndsTheRunWithAMessage) {
  std::string source = std::string(100000, '(') + "x";
  // The pattern leaves the exact limit open; together with the 1400 levels accepted above, it has
  // to lie between that and 100000.
  EXPECT_EXIT(parse_uncaptured(source), ::testing::ExitedWithCode(1),
              "error 392 .*expression nested too deeply \\([0-9]+ levels of parentheses\\)");
}

}  // namespace

namespace {

// After an error the tree is kept (it may be half-typed); without one it is
// freed (the sanitizers catch a wrong free or a leak either way).
TEST_F(Parse, TreesAreKeptAfterAnError) {
  free_expression(nullptr);  // the check starts here
  parse("a + b");
  ExprNode *clean = tree;
  // parse and TearDown free whatever is still in tree, so the pointer is taken out before
  // free_expression gets the nodes; otherwise they would be freed twice.
  tree = nullptr;
  free_expression(clean);
  parse("f(a b)");
  ExprNode *broken = tree;
  tree = nullptr;
  // capture keeps the expected message out of the test's output.
  capture([] { error(39); });  // an error reported after the tree was built
  free_expression(broken);
  // Reading the node is valid just because free_expression left it alone; had it been freed, the
  // address sanitizer would stop here.
  EXPECT_EQ(broken->kind, IC_CALL);  // still there
}

}  // namespace
