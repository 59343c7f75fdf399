// Operators: folding on 16-bit int, shifts, comparisons, pointer
// arithmetic with scaling, decay, members and bit-fields, the conditional.
#include "typing_fixture.h"

namespace {

// Builds operator trees from identifiers and constants, types them with check and compares the
// outcome as text from show, as a type word or as a folded value. Typing both validates and
// rewrites: it inserts casts, scales pointer offsets, folds constants and simplifies, so a tree
// looks different after check and its old child pointers should be read again. Diagnostics of the
// latest check are read through messages and said. Later tests cover variable-length types, the
// initializer hooks, very deep trees and copying.
TEST_F(Typing, ConstantArithmeticWrapsInTheResultType) {
  struct row {
    int kind;
    int64_t a;
    int ta;
    int64_t b;
    int tb;
    int64_t expected;
    int type;
  };
  const int U = Q_UNSIGNED;
  // Results wrap at 16 bits: 32767 + 1 gives -32768, and 300 * 300 = 90000 leaves 90000 - 65536 =
  // 24464. Division truncates toward zero, so -7 / 2 is -3 with remainder -1, and a signed right
  // shift keeps the sign. In -1 < 1u the -1 becomes 65535 and the result is 0; with a long -1 the
  // unsigned operand becomes long and the result is 1.
  const row rows[] = {
      {IC_ADD, 32767, T_INT, 1, T_INT, -32768, T_INT},
      {IC_ADD, 0xFFFF, T_INT | U, 1, T_INT, 0, T_INT | U},
      {IC_ADD, 40000, T_LONG, 1, T_INT, 40001, T_LONG},
      {IC_MUL, 300, T_INT, 300, T_INT, 24464, T_INT},
      {IC_DIV, -7, T_INT, 2, T_INT, -3, T_INT},
      {IC_MOD, -7, T_INT, 2, T_INT, -1, T_INT},
      {IC_DIV, 0xFFFF, T_INT | U, 2, T_INT, 0x7FFF, T_INT | U},
      {IC_LSL, 1, T_INT, 15, T_INT, -32768, T_INT},
      {IC_LSR, -16, T_INT, 2, T_INT, -4, T_INT},
      {IC_LSR, 0x8000, T_INT | U, 15, T_INT, 1, T_INT | U},
      {IC_LSL, 1, T_CHAR, 8, T_INT, 256, T_INT},
      {IC_AND, 0xF0F0, T_INT | U, 0xFF, T_INT, 0xF0, T_INT | U},
      {IC_LT, -1, T_INT, 1, T_INT | U, 0, T_INT},
      {IC_LT, -1, T_LONG, 1, T_INT | U, 1, T_INT},
      {IC_EQ, 3, T_INT, 3, T_LONG, 1, T_INT},
      {IC_LAND, 3, T_INT, 0, T_INT, 0, T_INT},
  };
  for (const row &r : rows) {
    ExprNode *t = op(r.kind, num(r.a, r.ta), num(r.b, r.tb));
    EXPECT_TRUE(check(t));
    // Aborts instead of going on, because the value read below has a meaning only in a constant
    // node.
    ASSERT_EQ(t->kind, IC_CONSTANT) << r.kind;
    EXPECT_EQ(word(t), r.type) << r.kind << " " << r.a;
    EXPECT_EQ(value(t), r.expected) << r.kind << " " << r.a;
  }
  ExprNode *neg = op(IC_NEG, num(0x8000, T_INT | U));
  EXPECT_TRUE(check(neg));
  // 65536 - 0x8000 is 0x8000 again: negation in unsigned int wraps to the same value.
  EXPECT_EQ(value(neg), 0x8000);
  ExprNode *f = op(IC_DIV, fnum(1.0), num(4));
  EXPECT_TRUE(check(f));
  // The int 4 is converted to double before the division, otherwise the result would be 0.
  EXPECT_DOUBLE_EQ(fvalue(f), 0.25);
}

TEST_F(Typing, DivisionByConstantZeroGivesZero) {
  for (int kind : {IC_DIV, IC_MOD}) {
    ExprNode *t = op(kind, num(5), num(0));
    EXPECT_TRUE(check(t));
    EXPECT_TRUE(said("division by zero (result set to 0)"));
    ASSERT_EQ(t->kind, IC_CONSTANT);
    EXPECT_EQ(value(t), 0);
  }
  var("x", ty(T_INT));
  // The dividend is not constant here, yet the whole division is still replaced by a constant,
  // since reading x has no side effect to keep.
  ExprNode *t = op(IC_DIV, id("x"), num(0));
  EXPECT_TRUE(check(t));
  EXPECT_TRUE(said("division by zero (result set to 0)"));
  EXPECT_EQ(t->kind, IC_CONSTANT);
}

TEST_F(Typing, ShiftCountsAndOperandTypes) {
  var("x", ty(T_INT));
  var("c", ty(T_CHAR));
  var("d", ty(T_DOUBLE));
  // An int has 16 bits, so 15 is the largest count without a message. Bad counts are warnings and
  // the shift still types.
  EXPECT_TRUE(check(op(IC_LSL, id("x"), num(16))));
  EXPECT_TRUE(said("shift count too large for data type"));
  EXPECT_TRUE(check(op(IC_LSR, id("x"), num(-1))));
  EXPECT_TRUE(said("negative shift count is undefined"));
  ExprNode *ok = op(IC_LSL, id("x"), num(15));
  EXPECT_TRUE(check(ok));
  EXPECT_EQ(messages, "");
  ExprNode *promoted = op(IC_LSL, id("c"), num(3));
  EXPECT_TRUE(check(promoted));
  EXPECT_EQ(word(promoted), T_INT);
  EXPECT_TRUE(check(op(IC_LSL, id("c"), num(9))));
  EXPECT_EQ(messages, "");  // promoted to 16 bits first
  // A floating operand is an error rather than a warning. Shifts, bitwise operators and the
  // complement each have their own message, so all three are tried.
  EXPECT_FALSE(check(op(IC_LSL, id("d"), num(1))));
  EXPECT_TRUE(said("<<, >> and % need integer operands"));
  EXPECT_FALSE(check(op(IC_AND, id("d"), num(1))));
  EXPECT_TRUE(said("bitwise operations need integer operands"));
  EXPECT_FALSE(check(op(IC_NOT, id("d"))));
  EXPECT_TRUE(said("complement operator needs integer type"));
}

// The usual arithmetic conversions and promotions are casts of the operands
// (constants converted in place); a shift count and the assigned object of
// op= keep their own types.
TEST_F(Typing, OperandsAreConvertedToTheOperationsType) {
  var("x", ty(T_FLOAT));
  var("y", ty(T_LONG));
  var("i", ty(T_INT));
  var("u", ty(T_INT | Q_UNSIGNED));
  var("c", ty(T_CHAR));
  var("p", ptr(ty(T_INT)));
  struct row {
    ExprNode *tree;
    const char *shape;
    int type;
  };
  // Just the operand whose type differs is cast: u - i casts i alone, and x + y casts the long y
  // to float. The constant 3 is retyped without a cast node. The long shift count y stays as it is
  // and does not widen the int result. In p[c] the char index is promoted to int and then scaled
  // by 2, the size of an int.
  const row rows[] = {
      {op(IC_ADD, id("x"), id("y")), "(add x (cast y))", T_FLOAT},
      {op(IC_MUL, id("i"), id("x")), "(mul (cast i) x)", T_FLOAT},
      {op(IC_SUB, id("u"), id("i")), "(sub u (cast i))", T_INT | Q_UNSIGNED},
      {op(IC_AND, id("c"), id("y")), "(and (cast c) y)", T_LONG},
      {op(IC_MOD, id("y"), id("c")), "(mod y (cast c))", T_LONG},
      {op(IC_DIV, id("y"), num(3)), "(div y 3)", T_LONG},
      {op(IC_LSL, id("c"), id("y")), "(lsl (cast c) y)", T_INT},
      {op(IC_NEG, id("c")), "(neg (cast c))", T_INT},
      {op(IC_NOT, id("c")), "(not (cast c))", T_INT},
      {index(id("p"), id("c")), "(dref-pointer (add-int-to-pointer p (pmult (cast c) #2)))", T_INT},
  };
  for (const row &r : rows) {
    EXPECT_TRUE(check(r.tree)) << r.shape << messages;
    EXPECT_EQ(show(r.tree), r.shape);
    EXPECT_EQ(word(r.tree), r.type) << r.shape;
    // Checks just the direct operands: a cast found there must have the type of the whole
    // operation. In the indexing row the child is an addition, so its inner cast is not compared.
    ExprNode *operands[] = {r.tree->left, r.tree->right};
    for (ExprNode *o : operands) {
      if (o && o->kind == IC_CAST) {
        EXPECT_EQ(word(o), r.type) << r.shape;
      }
    }
  }
  ExprNode *d = op(IC_DIV, id("y"), num(3));
  EXPECT_TRUE(check(d));
  EXPECT_EQ(word(d->right), T_LONG);  // the constant itself became long
  ExprNode *c = compound(IC_ADD, id("y"), id("i"));
  EXPECT_TRUE(check(c));
  // The int operand is widened to long on the right side; the assigned object y stays uncast so
  // that it can remain shared.
  EXPECT_EQ(show(c->right), "(add y (cast i))");
  EXPECT_EQ(c->right->left, c->left);
}

TEST_F(Typing, PointerArithmeticIsScaledForEveryPointerKind) {
  var("i", ty(T_INT));
  for (int kind : {T_NPOINTER, T_FPOINTER3, T_HPOINTER3, T_FPOINTER4, T_HPOINTER4}) {
    // Each round needs an empty symbol table because p and q are declared again with another
    // pointer kind, and the file scope has to be entered before anything is declared.
    reset_symbols();
    enter_file_scope();
    var("i", ty(T_INT));
    var("p", ty(kind, ty(T_LONG)));
    var("q", ty(kind, ty(T_LONG)));
    ExprNode *t = op(IC_ADD, id("i"), id("p"));
    EXPECT_TRUE(check(t));
    // The operands are swapped so that the pointer comes first, and the index is multiplied by 4,
    // the size of a long. With a constant index the product is folded: 3 * 4 gives the 12 below.
    EXPECT_EQ(show(t), "(add-int-to-pointer p (pmult i #4))");
    EXPECT_EQ(type_code_of(t->ntyp->flags), kind);
    ExprNode *c = op(IC_SUB, id("p"), num(3));
    EXPECT_TRUE(check(c));
    EXPECT_EQ(show(c), "(sub-int-from-pointer p #12)");
    ExprNode *d = op(IC_SUB, id("p"), id("q"));
    EXPECT_TRUE(check(d));
    // The byte difference is divided by the element size to count elements. The result is int for
    // T_NPOINTER and long for the other kinds.
    EXPECT_EQ(show(d), "(div (sub-pointer-from-pointer p q) 4)");
    EXPECT_EQ(word(d), kind == T_NPOINTER ? T_INT : T_LONG);
    // The trees of this round are released before the next reset_symbols, and the list is emptied
    // so that it does not keep pointers to freed nodes.
    for (ExprNode *x : trees) free_tree(x);
    trees.clear();
  }
}

TEST_F(Typing, PointerPlusOrMinusZeroIsThePointerAsAValue) {
  // The const belongs to the pointer variable itself, so the loop below can tell the variable from
  // its value.
  var("p", ty(T_NPOINTER | Q_CONST, ty(T_INT)));
  var("i", ty(T_INT));
  var("f", function(ty(T_INT), {}));
  // In the third tree i * 0 folds to 0 first, so the addition then sees a constant zero as in the
  // first tree.
  for (ExprNode *t : {op(IC_ADD, id("p"), num(0)), op(IC_SUB, id("p"), num(0)),
                      op(IC_ADD, id("p"), op(IC_MUL, id("i"), num(0)))}) {
    EXPECT_TRUE(check(t));
    EXPECT_EQ(show(t), "p");
    // Although the tree now shows just the variable, the result is a value: it is no lvalue and
    // has lost the variable's const.
    EXPECT_FALSE(t->lvalue);
    EXPECT_EQ(t->ntyp->flags & Q_CONST, 0);
  }
  // A zero with side effects keeps its computation.
  ExprNode *call0 = op(IC_ADD, id("p"), op(IC_MUL, call(id("f"), {}), num(0)));
  EXPECT_TRUE(check(call0));
  // The product turns into a sequence that calls f and yields 0. Dropping the addition would drop
  // the call, so the node stays.
  EXPECT_EQ(call0->kind, IC_ADDI2P);
  // Without the cleared lvalue flag the simplified p + 0 would pass as a plain variable and this
  // assignment would be accepted.
  EXPECT_FALSE(check(op(IC_MOVE, op(IC_ADD, id("p"), num(0)), num(0))));
  EXPECT_TRUE(said("lvalue required for assignment"));
  // In op= the operator node shares the assigned object: nothing is removed.
  var("q", ptr(ty(T_INT)));
  for (int kind : {IC_ADD, IC_SUB}) {
    ExprNode *c = compound(kind, id("q"), num(0));
    EXPECT_TRUE(check(c));
    // If adding zero were simplified here, the shared node would be replaced and the two sides of
    // op= would no longer name one object.
    EXPECT_EQ(c->right->left, c->left);
  }
}

TEST_F(Typing, PointerArithmeticMessages) {
  var("v", ptr(ty(T_VOID)));
  var("p", ptr(ty(T_INT)));
  var("q", ptr(ty(T_CHAR)));
  var("d", ty(T_DOUBLE));
  // void has no size to scale the offset by, so the operation is rejected.
  EXPECT_FALSE(check(op(IC_ADD, id("v"), num(1))));
  EXPECT_TRUE(said("pointer arithmetic with void * is not possible"));
  // A pointer may be the left operand of a subtraction but not the right one of an integer,
  // whereas an addition accepts both orders.
  EXPECT_FALSE(check(op(IC_SUB, num(1), id("p"))));
  EXPECT_TRUE(said("integer-pointer is not allowed"));
  EXPECT_FALSE(check(op(IC_ADD, id("p"), id("p"))));
  EXPECT_TRUE(said("pointers can only be subtracted"));
  // Differing pointees are a warning and the subtraction still types; adding two pointers just
  // above is an error.
  EXPECT_TRUE(check(op(IC_SUB, id("p"), id("q"))));
  EXPECT_TRUE(said("pointers do not point to the same type"));
  EXPECT_FALSE(check(op(IC_ADD, id("p"), id("d"))));
  EXPECT_TRUE(said("invalid types for operation <add>"));
}

TEST_F(Typing, ArrayDecayAndOffsetsIntoObjects) {
  var("a", array(ty(T_INT), 4));
  ExprNode *first = index(id("a"), num(0));
  EXPECT_TRUE(check(first));
  // Index 0 needs no addition: the access becomes one node on the array itself and stays an
  // lvalue.
  EXPECT_EQ(show(first), "(first-element-of-array a)");
  EXPECT_TRUE(first->lvalue);
  // The array has 4 elements of 2 bytes. Index 4 gives offset 8, which equals the object's size
  // and has its own message; index 5 gives 10 and lies outside; index 3 gives 6 and is silent. The
  // constant offset is folded into the address node.
  ExprNode *e = op(IC_ADD, op(IC_ADDRESS, index(id("a"), num(0))), num(4));
  EXPECT_TRUE(check(e));
  EXPECT_TRUE(said("offset equals size of object"));
  EXPECT_EQ(show(e), "(address-of-array+8 a)");
  EXPECT_TRUE(check(op(IC_ADD, op(IC_ADDRESS, index(id("a"), num(0))), num(5))));
  EXPECT_TRUE(said("offset out of object"));
  EXPECT_TRUE(check(op(IC_ADD, op(IC_ADDRESS, index(id("a"), num(0))), num(3))));
  EXPECT_EQ(messages, "");
  ExprNode *decayed = id("a");
  EXPECT_TRUE(check(decayed));
  EXPECT_EQ(decayed->kind, IC_ADDRESS_ARRAY);
  // The decayed pointer leads to the element type int and not to the array type.
  EXPECT_EQ(type_code_of(decayed->ntyp->next->flags), T_INT);
}

TEST_F(Typing, AddressAndDereferenceMessages) {
  var("r", ty(T_INT), SC_REGISTER);
  var("i", ty(T_INT));
  EXPECT_FALSE(check(op(IC_ADDRESS, id("r"))));
  EXPECT_TRUE(said("address of register variables not available"));
  EXPECT_FALSE(check(op(IC_ADDRESS, num(1))));
  EXPECT_TRUE(said("lvalue required to take address"));
  // An unknown name below an address operator gives a different message from one used as a value,
  // which is tried further down.
  EXPECT_FALSE(check(op(IC_ADDRESS, id("nosuch"))));
  EXPECT_TRUE(said("unknown var <nosuch>"));
  EXPECT_FALSE(check(op(IC_DREF_POINTER, id("i"))));
  EXPECT_TRUE(said("dereferenced object is no pointer"));
  EXPECT_FALSE(check(id("nosuch")));
  EXPECT_TRUE(said("unknown identifier <nosuch>"));
  ExprNode *a = op(IC_ADDRESS, id("i"));
  EXPECT_TRUE(check(a));
  // The flag is set on the variable in the symbol table, so it outlives the tree that took the
  // address.
  EXPECT_TRUE(find_var("i", 0)->flags & V_ADDRESS_TAKEN);
  ExprNode *back = op(IC_ADDRESS, op(IC_DREF_POINTER, op(IC_ADDRESS, id("i"))));
  EXPECT_TRUE(check(back));
  // The dereference and the address around it cancel, which leaves the inner address.
  EXPECT_EQ(show(back), "(address-of i)");
}

TEST_F(Typing, MembersAndBitFields) {
  // The numbers after a type are the bit offset and width: b takes bits 0 to 2 and c bits 3 to 7,
  // so both share one byte. Members without them are ordinary.
  type_desc *s = record(T_STRUCT, {{"a", ty(T_INT)}, {"b", ty(T_INT | Q_UNSIGNED), 0, 3},
                                   {"c", ty(T_INT | Q_UNSIGNED), 3, 5}, {"d", ty(T_LONG)}});
  var("s", s);
  // The pointer gets a clone of the type, so the two variables do not hold the same type object; s
  // itself stays in use for member_offset below.
  var("ps", ptr(clone_typ(s)));
  var("i", ty(T_INT));
  ExprNode *d = member(id("s"), "d");
  EXPECT_TRUE(check(d));
  // The typed member node carries its byte offset from the start of the struct in val.vmax.
  EXPECT_EQ(d->val.vmax, member_offset(s, "d"));
  EXPECT_EQ(word(d), T_LONG);
  EXPECT_TRUE(d->lvalue);
  ExprNode *c = member(op(IC_DREF_POINTER, id("ps")), "c");
  EXPECT_TRUE(check(c));
  // A bit-field gets a node of its own holding position and width, with the ordinary member access
  // as its left child.
  EXPECT_EQ(c->kind, IC_BITFIELD);
  EXPECT_EQ(c->bfoffset, 3);
  EXPECT_EQ(c->bfwidth, 5);
  EXPECT_EQ(c->left->kind, IC_DREF_STRUCT);
  EXPECT_FALSE(check(member(id("s"), "zz")));
  EXPECT_TRUE(said("<zz> no member of struct/union"));
  EXPECT_FALSE(check(member(id("i"), "a")));
  EXPECT_TRUE(said("need a struct or union to get a member"));
  type_desc *incomplete = ty(T_STRUCT);
  // A record descriptor with no members stands for a struct that is declared but not defined. The
  // access already fails at the dereference, before the member name is looked up.
  incomplete->exact = add_sd(new_struct_desc(0), T_STRUCT);
  var("inc", ptr(incomplete));
  EXPECT_FALSE(check(member(op(IC_DREF_POINTER, id("inc")), "a")));
  EXPECT_TRUE(said("dereferenced object is incomplete"));
}

TEST_F(Typing, ComparisonsAndLogicalOperators) {
  var("u", ty(T_INT | Q_UNSIGNED));
  var("p", ptr(ty(T_INT)));
  var("s", record(T_STRUCT, {{"a", ty(T_INT)}}));
  EXPECT_TRUE(check(op(IC_LT, id("u"), num(0))));
  EXPECT_TRUE(said("comparison redundant because operand is unsigned"));
  // The same test as above written the other way round; the check must recognise the constant on
  // either side.
  EXPECT_TRUE(check(op(IC_GT, num(0), id("u"))));
  EXPECT_TRUE(said("comparison redundant because operand is unsigned"));
  // 65535 is the largest unsigned int, so the comparison is true for every u.
  EXPECT_TRUE(check(op(IC_LE, id("u"), num(65535, T_INT | Q_UNSIGNED))));
  EXPECT_TRUE(said("comparison redundant because operand is unsigned"));
  // The constant counts in the comparison's type: -1 is the unsigned maximum.
  EXPECT_TRUE(check(op(IC_GT, id("u"), op(IC_NEG, num(1)))));
  EXPECT_TRUE(said("comparison redundant because operand is unsigned"));
  EXPECT_TRUE(check(op(IC_GT, id("u"), num(0))));
  EXPECT_EQ(messages, "");
  // The bounds are those of the operand's own type, or of the comparison's
  // when that is unsigned.
  var("uc", ty(T_CHAR | Q_UNSIGNED));
  var("sc", ty(T_CHAR));
  var("ul", ty(T_LONG | Q_UNSIGNED));
  struct bound_case {
    ExprNode *tree;
    bool redundant;
  };
  // A comparison is redundant when its result is the same for every value. uc > 255 cannot be
  // true, but 255 <= uc still holds for 255 itself. sc < 0 is a real test until the 0 is unsigned,
  // which makes the comparison unsigned. u >= 0L compares as long, yet u itself cannot be
  // negative. 65535 is no bound for ul, whose maximum is 4294967295.
  const bound_case bounds[] = {
      {op(IC_LT, id("uc"), num(0)), true},
      {op(IC_GT, id("uc"), num(255)), true},
      {op(IC_LE, num(255), id("uc")), false},
      {op(IC_GT, id("uc"), num(254)), false},
      {op(IC_LT, id("sc"), num(0, T_INT | Q_UNSIGNED)), true},
      {op(IC_LT, id("sc"), num(0)), false},
      {op(IC_GE, id("u"), num(0, T_LONG)), true},
      {op(IC_LE, id("ul"), num(65535, T_INT | Q_UNSIGNED)), false},
  };
  for (const bound_case &b : bounds) {
    EXPECT_TRUE(check(b.tree));
    EXPECT_EQ(said("comparison redundant because operand is unsigned"), b.redundant) << show(b.tree);
  }
  EXPECT_TRUE(check(op(IC_EQ, id("p"), num(0))));
  EXPECT_EQ(messages, "");
  // A nonzero constant against a pointer is a warning and the comparison still types, while a
  // struct operand is an error.
  EXPECT_TRUE(check(op(IC_EQ, id("p"), num(2))));
  EXPECT_TRUE(said("only 0 can be compared against pointer"));
  EXPECT_FALSE(check(op(IC_EQ, id("s"), num(2))));
  EXPECT_TRUE(said("both operands of comparison must be pointers"));
  // The same operands give another message than with equality, since relational operators are
  // checked on their own path.
  EXPECT_FALSE(check(op(IC_LT, id("s"), num(2))));
  EXPECT_TRUE(said("relational expression needs arithmetic or pointer type"));
  EXPECT_FALSE(check(op(IC_LOR, id("s"), num(2))));
  EXPECT_TRUE(said("operands for || and && have to be arithmetic or pointer"));
  EXPECT_FALSE(check(op(IC_NEGATE, id("s"))));
  EXPECT_TRUE(said("negation type must be arithmetic or pointer"));
  EXPECT_FALSE(check(op(IC_PREINC, id("s"))));
  EXPECT_TRUE(said("increment/decrement is only allowed for aithmetic and pointer types"));
  ExprNode *inc = op(IC_POSTINC, id("p"));
  EXPECT_TRUE(check(inc));
  EXPECT_TRUE(inc->sidefx);
}

TEST_F(Typing, ConditionalOperator) {
  var("i", ty(T_INT));
  var("l", ty(T_LONG));
  var("p", ptr(ty(T_INT)));
  var("s", record(T_STRUCT, {{"a", ty(T_INT)}}));
  // The condition is the left child of IC_COND and both alternatives hang below an IC_COLON on the
  // right. The result is long whichever alternative is taken at run time.
  ExprNode *t = op(IC_COND, id("i"), op(IC_COLON, id("i"), id("l")));
  EXPECT_TRUE(check(t));
  EXPECT_EQ(word(t), T_LONG);
  ExprNode *z = op(IC_COND, id("i"), op(IC_COLON, id("p"), num(0)));
  EXPECT_TRUE(check(z));
  // The constant 0 acts as a null pointer here, so the result takes the pointer type.
  EXPECT_TRUE(is_pointer_code(type_code_of(z->ntyp->flags)));
  EXPECT_FALSE(check(op(IC_COND, id("i"), op(IC_COLON, id("p"), id("s")))));
  EXPECT_TRUE(said("operands of : do not match"));
  // Pointers combine the qualifiers of both pointees, whichever comes first.
  var("cp", ptr(ty(T_INT | Q_CONST)));
  var("vp", ptr(ty(T_VOID | Q_VOLATILE)));
  // Assigning the result to a plain int * makes the pointee's const visible as a message, in both
  // orders of the alternatives.
  for (ExprNode *q : {op(IC_COND, id("i"), op(IC_COLON, id("p"), id("cp"))),
                      op(IC_COND, id("i"), op(IC_COLON, id("cp"), id("p")))}) {
    EXPECT_TRUE(assign(ptr(ty(T_INT)), q));
    EXPECT_TRUE(said("assignment discards const")) << messages;
  }
  ExprNode *v = op(IC_COND, id("i"), op(IC_COLON, id("cp"), id("vp")));
  EXPECT_TRUE(check(v));
  // A void pointer on one side makes the result a void pointer, and its pointee collects const
  // from cp and volatile from vp.
  EXPECT_EQ(type_code_of(v->ntyp->next->flags), T_VOID);
  EXPECT_EQ(v->ntyp->next->flags & (Q_CONST | Q_VOLATILE), Q_CONST | Q_VOLATILE);
  EXPECT_FALSE(check(op(IC_COND, id("s"), op(IC_COLON, id("i"), id("i")))));
  EXPECT_TRUE(said("first operand of conditional-expression must be arithmetic or pointer type"));
  ExprNode *k = op(IC_COND, num(1), op(IC_COLON, id("i"), id("l")));
  EXPECT_TRUE(check(k));
  // The constant condition selects i and drops l, but the result type was still formed from both,
  // so the int is cast to long. In the next case the chosen constant is retyped instead.
  EXPECT_EQ(show(k), "(cast i)");
  EXPECT_EQ(word(k), T_LONG);
  ExprNode *c = op(IC_COND, num(1), op(IC_COLON, num(7), id("l")));
  EXPECT_TRUE(check(c));
  ASSERT_EQ(c->kind, IC_CONSTANT);
  EXPECT_EQ(word(c), T_LONG);
  EXPECT_EQ(value(c), 7);
}

TEST_F(Typing, AlgebraicSimplifications) {
  var("x", ty(T_INT));
  var("y", ty(T_INT));
  var("d", ty(T_DOUBLE));
  var("f", function(ty(T_INT), {}));
  struct row {
    ExprNode *tree;
    const char *shape;
  };
  // Constants are moved to the right first, which lets nested ones meet: (1 + x) + 2 becomes (x +
  // 1) + 2 and then x + 3. A product with 0 disappears unless an operand has side effects; then
  // the call is kept in a sequence whose value is 0. Floating constants are moved as well but not
  // combined, because that could change the rounding.
  const row rows[] = {
      {op(IC_MUL, id("y"), num(0)), "0"},
      {op(IC_MUL, num(0), call(id("f"), {})), "(sequence (call (address-of f)) 0)"},
      {op(IC_ADD, op(IC_ADD, num(1), id("x")), num(2)), "(add x 3)"},
      {op(IC_MUL, op(IC_MUL, id("x"), num(3)), num(2)), "(mul x 6)"},
      {op(IC_ADD, id("x"), num(0)), "x"},
      {op(IC_OR, num(0), id("x")), "x"},
      {op(IC_SUB, num(0), id("x")), "(neg x)"},
      {op(IC_DIV, num(0), id("x")), "0"},
      {op(IC_LSL, num(0), id("x")), "0"},
      {op(IC_MUL, id("x"), num(1)), "x"},
      {op(IC_DIV, id("x"), num(-1)), "(neg x)"},
      {op(IC_AND, id("x"), num(0)), "0"},
      {op(IC_ADD, num(2), id("x")), "(add x 2)"},
      // Regrouped constants that fold to 0 or 1 simplify further.
      {op(IC_ADD, op(IC_ADD, id("x"), num(1)), num(-1)), "x"},
      {op(IC_MUL, op(IC_MUL, id("x"), num(2)), num(0)), "0"},
      {op(IC_ADD, op(IC_ADD, fnum(1.0), id("d")), fnum(2.0)), "(add (add d 1.000000) 2.000000)"},
  };
  for (const row &r : rows) {
    EXPECT_TRUE(check(r.tree));
    EXPECT_EQ(show(r.tree), r.shape);
  }
  // Allows regrouping of floating-point additions, so the tree that kept two additions above now
  // folds 1.0 + 2.0.
  fp_associative = true;
  ExprNode *t = op(IC_ADD, op(IC_ADD, fnum(1.0), id("d")), fnum(2.0));
  EXPECT_TRUE(check(t));
  EXPECT_EQ(show(t), "(add d 3.000000)");
}

TEST_F(Typing, InvalidConstantOperandsAreReportedOnce) {
  struct row {
    ExprNode *tree;
    const char *message;
  };
  // Both operands are constants, so folding could be tried on types the operator does not accept.
  // The last row nests the invalid operation to show that the enclosing addition adds no second
  // report.
  const row rows[] = {
      {op(IC_MOD, fnum(1.5), num(2)), "<<, >> and % need integer operands"},
      {op(IC_LSL, fnum(1.0), num(2)), "<<, >> and % need integer operands"},
      {op(IC_AND, num(1), fnum(1.0)), "bitwise operations need integer operands"},
      {op(IC_NOT, fnum(1.5)), "complement operator needs integer type"},
      {op(IC_ADD, op(IC_MOD, fnum(1.5), num(2)), num(1)), "<<, >> and % need integer operands"},
  };
  for (const row &r : rows) {
    EXPECT_FALSE(check(r.tree));
    size_t first = messages.find(r.message);
    ASSERT_NE(first, std::string::npos) << messages;
    // Searches again just behind the first hit; finding nothing proves the message appeared once.
    EXPECT_EQ(messages.find(r.message, first + 1), std::string::npos) << messages;
  }
}

TEST_F(Typing, SimplificationTracesUnderDebugBitOne) {
  var("x", ty(T_INT));
  debug_mask = 1;
  testing::internal::CaptureStdout();
  EXPECT_TRUE(check(op(IC_ADD, op(IC_ADD, num(1), id("x")), num(2))));
  std::string out = testing::internal::GetCapturedStdout();
  // The constant 1 first changes sides with x, and only then can the two additions be regrouped,
  // so both trace lines are expected from one tree.
  EXPECT_NE(out.find("exchanged commutative constant operand\n"), std::string::npos);
  EXPECT_NE(out.find("Vertausche Add-Nodes\n"), std::string::npos);
  // A new capture starts with empty text, so the folding line must come from the second tree
  // alone.
  testing::internal::CaptureStdout();
  EXPECT_TRUE(check(op(IC_ADD, num(1), num(2))));
  out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("did simple_alg constant folding\n"), std::string::npos);
}

TEST_F(Typing, EnumerationConstantsAndUnknownOperators) {
  type_desc *e = ty(T_INT | Q_CONST);
  // mymalloc returns raw storage, so the entry is assigned an empty value before its constant is
  // set.
  auto *entry = static_cast<InitEntry *>(mymalloc(sizeof(InitEntry)));
  *entry = InitEntry{};
  entry->val = make_int_constant(7, T_INT);
  // An enumeration constant is an ordinary symbol marked by its storage class, with its value in
  // the initializer entry. Typing replaces the identifier by that value, so the product below
  // folds to 14.
  add_var("seven", e, SC_STRANGE, entry);
  ExprNode *t = op(IC_MUL, id("seven"), num(2));
  EXPECT_TRUE(check(t));
  ASSERT_EQ(t->kind, IC_CONSTANT);
  EXPECT_EQ(value(t), 14);
  testing::internal::CaptureStdout();
  // An operator that typing does not handle fails the tree, and its notice goes to stdout rather
  // than into messages, so it is captured separately.
  EXPECT_FALSE(check(op(IC_LABEL, nullptr)));
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "type_testing fuer diesen Operator (69) noch nicht implementiert\n");
}

}  // namespace

namespace {

TEST_F(Typing, VariableLengthPointeesScaleByTheirSizeVariable) {
  var_desc *n = var("n", ty(T_INT));
  type_desc *row = array(ty(T_LONG), 0);
  // The array has no constant length; dsize names the variable that holds it. The size of one row
  // is therefore computed as n * 4, and the index is multiplied by that expression.
  row->dsize = n;
  var("p", ptr(row));
  var("i", ty(T_INT));
  ExprNode *t = op(IC_ADD, id("p"), id("i"));
  EXPECT_TRUE(check(t));
  EXPECT_EQ(show(t), "(add-int-to-pointer p (pmult i (mul n #4)))");
}

TEST_F(Typing, StaticReferencesInExternalInlineFunctions) {
  var("hidden", ty(T_INT), SC_STATIC);
  var_desc *f = var("f", function(ty(T_INT), {}), SC_EXTERN);
  f->flags |= V_INLINE;
  // Typing looks at the function being compiled to decide whether a static reference matters, so
  // it has to be set before the check.
  typing.current_function = f;
  EXPECT_TRUE(check(id("hidden")));
  EXPECT_TRUE(said("reference to static variable <hidden> in inline function with external linkage"));
  // The function stays inline, but as a static one it is visible in this unit alone, and the same
  // reference becomes silent.
  f->storage_class = SC_STATIC;
  EXPECT_TRUE(check(id("hidden")));
  EXPECT_EQ(messages, "");
}

TEST_F(Typing, InitializerHooksFindConstantsAndStaticAddresses) {
  type_desc *s = record(T_STRUCT, {{"a", ty(T_INT)}, {"b", array(ty(T_INT), 3)}});
  var("s", s);
  var("x", array(ty(T_LONG), 4));
  var("local", ty(T_INT), SC_AUTO);
  struct row {
    ExprNode *tree;
    int64_t offset;  // -1: no address constant
  };
  // The offsets are in bytes: a takes 2, so b starts at 2 and b[2] lies at 2 + 2 * 2 = 6, while
  // three longs make 12. The cast to char * is looked through and leaves the offset 4 alone. An
  // automatic variable has no fixed address, so no address constant is found.
  const row rows[] = {
      {op(IC_ADDRESS, member(id("s"), "b")), 2},
      {op(IC_ADDRESS, index(member(id("s"), "b"), num(2))), 6},
      {op(IC_ADD, id("x"), num(3)), 12},
      {cast(ptr(ty(T_CHAR)), op(IC_ADDRESS, index(id("x"), num(1)))), 4},
      {op(IC_ADDRESS, id("local")), -1},
  };
  for (const row &r : rows) {
    ExprNode *t = r.tree;
    trees.push_back(t);
    ASSERT_TRUE(typing_type_tree(&t));
    var_desc *object = nullptr;
    int64_t offset = 0;
    bool found = typing_address_constant(t, &object, &offset);
    EXPECT_EQ(found, r.offset >= 0) << show(t);
    if (found) {
      EXPECT_EQ(offset, r.offset) << show(t);
    }
  }
  ExprNode *c = op(IC_ADD, num(200), num(100));
  trees.push_back(c);
  ASSERT_TRUE(typing_type_tree(&c));
  type_desc *uc = ty(T_CHAR | Q_UNSIGNED);
  owned_types.push_back(uc);
  const_record out{};
  EXPECT_TRUE(typing_constant_value(c, uc, &out));
  // The sum is 300 as an int, and converting it to unsigned char leaves 300 - 256 = 44.
  EXPECT_EQ(out.vuchar, 44);
}

}  // namespace

namespace {

TEST_F(Typing, LongLeftChainsAndMissingOperands) {
  var("x", ty(T_INT));
  ExprNode *t = id("x");
  // Builds a tree 100000 levels deep on the left, mixing additions and sequences. A walk that
  // recursed once per level would need a stack frame for each of them, so this guards the handling
  // of long left chains.
  for (int i = 0; i < 100000; ++i) t = op(i % 2 ? IC_ADD : IC_SEQUENCE, t, i % 3 ? id("x") : num(i));
  EXPECT_TRUE(check(t));
  EXPECT_EQ(word(t), T_INT);
  ExprNode *c = num(0);
  for (int i = 0; i < 100000; ++i) c = op(IC_ADD, c, num(1));
  EXPECT_TRUE(check(c));
  ASSERT_EQ(c->kind, IC_CONSTANT);
  // The sum wraps at 16 bits just like the expected value: 100000 - 65536 = 34464, which reads as
  // -31072.
  EXPECT_EQ(value(c), static_cast<int16_t>(100000));
  // Operands missing after a syntax error fail the tree without a crash.
  EXPECT_FALSE(check(op(IC_ADD, id("x"), nullptr)));
  EXPECT_FALSE(check(op(IC_NEG, nullptr)));
  EXPECT_FALSE(check(op(IC_COND, id("x"), nullptr)));
  EXPECT_FALSE(check(op(IC_DREF_STRUCT, id("x"), nullptr)));
}

}  // namespace

namespace {

TEST_F(Typing, CopiedTreesAreIndependent) {
  var("i", ty(T_INT));
  ExprNode *original = op(IC_SEQUENCE, compound(IC_ADD, id("i"), num(2)), call(id("f"), {str("ab"), num(1)}));
  ExprNode *copy = copy_tree(original);
  // The original is not passed to check, so it is put on the fixture's list by hand.
  trees.push_back(original);
  // Compared before the copy is typed, because typing rewrites the copy and leaves the original as
  // it was.
  EXPECT_EQ(show(copy), show(original));
  EXPECT_EQ(copy->left->right->left, copy->left->left);  // sharing kept inside the copy
  EXPECT_NE(copy->left->left, original->left->left);
  EXPECT_TRUE(check(copy));
  testing::internal::CaptureStdout();
  // The dump is taken from the typed copy and must still show the compound assignment and its
  // variable.
  print_tree(stdout, copy);
  std::string dump = testing::internal::GetCapturedStdout();
  EXPECT_NE(dump.find("set+"), std::string::npos);
  EXPECT_NE(dump.find("identifier <i>"), std::string::npos);
}

}  // namespace
