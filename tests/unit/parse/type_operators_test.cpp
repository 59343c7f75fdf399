// sizeof, __typeof, __alignof, __offsetof, casts and compound literals.
#include "parse_fixture.h"

namespace {

// Checks how the parser folds sizeof, __typeof, __alignof and __offsetof into constants, and which
// tree it builds for casts and compound literals. SetUp declares the names that the test sources
// use. constant() parses one source, requires a constant node and returns its value; parse()
// returns the tree as text. Both leave the result in `tree`, so a check on `tree` must directly
// follow the parse it is about. Correct input must leave `messages` empty.
class TypeOperators : public Parse {
 protected:
  void SetUp() override {
    Parse::SetUp();
    // The members of s lie without padding: 1 byte, 2 bytes and 4 bytes, so offsets are 0, 1 and 3
    // and the size is 7. t stays incomplete for the error cases.
    declare("struct s { char c; int m; long l; }; struct t; int x; int a[10]; typedef long L;");
    ASSERT_EQ(messages, "");
  }
  // Parses `source`, which must give a constant; returns its value.
  int64_t constant(const char *source) {
    parse(source);
    // EXPECT rather than ASSERT, since a fatal assertion needs a function returning void.
    EXPECT_EQ(tree->kind, IC_CONSTANT) << source;
    return tree->kind == IC_CONSTANT ? value_of(tree) : -999;
  }
};

TEST_F(TypeOperators, SizeofOfTypesAndExpressions) {
  EXPECT_EQ(constant("sizeof(int)"), 2);
  EXPECT_EQ(tree->ntyp->flags, target_size_type);
  EXPECT_EQ(constant("sizeof(struct s)"), 7);
  EXPECT_EQ(constant("sizeof(L)"), 4);
  EXPECT_EQ(constant("sizeof(char *[3])"), 3 * sizetab[T_FPOINTER4]);
  EXPECT_EQ(constant("sizeof(\"ab\")"), 3);
  // Adjacent literals are joined first: four letters and one terminating zero.
  EXPECT_EQ(constant("sizeof \"ab\" \"cd\""), 5);
  EXPECT_EQ(constant("sizeof(1.0f)"), sizetab[T_FLOAT]);
  EXPECT_EQ(constant("sizeof a"), 20);  // arrays do not decay here
  EXPECT_EQ(constant("sizeof a[1]"), 2);
  EXPECT_EQ(parse("sizeof 1 + 1"), "(add 2 1)");  // sizeof binds tighter than +
  EXPECT_EQ(messages, "");
}

TEST_F(TypeOperators, SizeofOperandIsNeverEvaluated) {
  EXPECT_EQ(constant("sizeof(x = 3)"), 2);
  EXPECT_EQ(show(tree), "2");
}

TEST_F(TypeOperators, TypeofIsTheCodeWord) {
  EXPECT_EQ(constant("__typeof(1.0)"), T_DOUBLE);
  EXPECT_EQ(tree->ntyp->flags, T_INT);
  EXPECT_EQ(constant("__typeof(1u)"), T_INT | Q_UNSIGNED);
  EXPECT_EQ(constant("__typeof(const int)"), T_INT | Q_CONST);
  // An incomplete struct is accepted here, though sizeof rejects it.
  EXPECT_EQ(constant("__typeof(struct t)"), T_STRUCT);
  EXPECT_EQ(constant("__typeof(x)"), T_INT);
}

TEST_F(TypeOperators, AlignofAndOffsetof) {
  EXPECT_EQ(constant("__alignof(long)"), align[T_LONG]);
  EXPECT_EQ(constant("__offsetof(struct s, m)"), 1);
  EXPECT_EQ(tree->ntyp->flags, T_INT);
  EXPECT_EQ(constant("__offsetof(struct s, l)"), 3);
  EXPECT_EQ(messages, "");
}

struct OperatorError {
  const char *source;
  const char *message;
  int64_t value;
};

TEST_F(TypeOperators, ErrorsGiveTheirMessagesAndAFallbackValue) {
  // An incomplete type gives 0 for sizeof but -1 for __alignof. Where the type or member was
  // already known, as in "sizeof(int", the real value survives the error.
  const OperatorError cases[] = {
      {"sizeof(struct t)", "size of incomplete type not available", 0},
      {"sizeof(void)", "size of incomplete type not available", 0},
      {"__alignof(struct t)", "size of incomplete type not available", -1},
      {"sizeof(int y)", "type has non-empty identifier", 2},
      {"sizeof(int", ") expected", 2},
      {"__offsetof(int, m)", "offsetof applied to non-struct", -1},
      {"__offsetof(struct s, nope)", "<nope> no member of struct/union", 0},
      {"__offsetof(struct s, m", ") expected", 1},
      {"sizeof(nope)", "could not evaluate sizeof-expression", 0},
      {"__alignof nope", "could not evaluate sizeof-expression", -1},
  };
  for (const OperatorError &c : cases) {
    EXPECT_EQ(constant(c.source), c.value) << c.source;
    EXPECT_TRUE(said(c.message)) << c.source << ": " << messages;
  }
}

TEST_F(TypeOperators, CastsCarryTheirType) {
  EXPECT_EQ(parse("(long)x + 1"), "(add (cast x) 1)");
  EXPECT_EQ(tree->left->ntyp->flags, T_LONG);
  // Casts nest from right to left, so the root is the unsigned char cast and its left child the
  // cast to L.
  EXPECT_EQ(parse("(unsigned char)(L)-x"), "(cast (cast (neg x)))");
  EXPECT_EQ(tree->ntyp->flags, T_CHAR | Q_UNSIGNED);
  EXPECT_EQ(type_code_of(tree->left->ntyp->flags), T_LONG);
  EXPECT_EQ(parse("(x)-1"), "(sub x 1)");  // not a type name: a parenthesized expression
  EXPECT_EQ(messages, "");
}

TEST_F(TypeOperators, CompoundLiteralsInC99) {
  EXPECT_EQ(parse("(int[]){1, 2, 3}[1]"), "(dref-pointer (add (literal) 1))");
  const ExprNode *literal = tree->left->left;
  EXPECT_EQ(literal->kind, NODE_COMPOUND_LITERAL);
  // The missing bound comes from the initializers and counts elements, not bytes.
  EXPECT_EQ(literal->ntyp->size, 3);
  EXPECT_NE(literal->cl, nullptr);
  EXPECT_EQ(parse("(struct s){.m = 1}.m"), "(dref-struct (literal) m)");
  EXPECT_EQ(constant("sizeof (int[]){1, 2}"), 4);
}

// A compound literal is a postfix expression, so it can be the operand of a
// prefix increment or decrement; other parentheses there stay expressions.
TEST_F(TypeOperators, CompoundLiteralsAfterIncrementAndDecrement) {
  EXPECT_EQ(parse("++(int){5}"), "(preinc (literal))");
  EXPECT_EQ(parse("--(struct s){.m = 1}.m"), "(predec (dref-struct (literal) m))");
  EXPECT_EQ(parse("++(x)++"), "(preinc (postinc x))");
  EXPECT_EQ(parse("--(a)[1]"), "(predec (dref-pointer (add a 1)))");
  EXPECT_EQ(messages, "");
}

}  // namespace
