// The IC simplification: a table of IC lists before and after, the
// warnings it gives, the range check of case chains and the combining of
// constant stores.
#include <functional>

#include "ic_fixture.h"
#include "opt/simplify.h"

namespace {

class Simplify : public IcFixture {};

// One row of the table: build appends ICs using five ready-made variables, and after is the
// complete dump expected once simplify_ics has run. The variables sit at fixed offsets, x at 0, y
// at 2, t at 4, u at 6 and p at 8, so a further local made inside build starts at 10.
struct rewrite_case {
  // Shown by SCOPED_TRACE, so a failure names its row.
  const char *what;
  std::function<void(var_desc *x, var_desc *y, var_desc *t, var_desc *u, var_desc *p)> build;
  const char *after;
};

// x, y: int; t: an int temporary (used as a scratch operand); u: unsigned
// int; p: a pointer to int.
const rewrite_case rewrite_cases[] = {
    {"nop without operands goes", [](auto x, auto, auto, auto, auto) {
       // Both ICs are deleted, the nop and the move of x to itself, which leaves an empty list and
       // so an empty dump.
       IcFixture::ic(IC_NOP, 0, IcFixture::none(), IcFixture::none(), IcFixture::none());
       IcFixture::move(IcFixture::var(x), IcFixture::var(x));
     }, ""},
    {"signed compare with 1 before bge", [](auto x, auto, auto, auto, auto) {
       // For integers x >= 1 means the same as x > 0, so the constant becomes 0 and bge becomes
       // bgt.
       IcFixture::ic(IC_COMPARE, T_INT, IcFixture::var(x), IcFixture::c(1), IcFixture::none());
       IcFixture::branch(IC_BGE, 5);
       IcFixture::label(5);
     }, "\tcompare int 0+0(FP)(x),#I0\n\tbgt L5\nL5\n"},
    {"signed compare with 1 before blt", [](auto x, auto, auto, auto, auto) {
       // The mirror case: x < 1 is x <= 0, so blt becomes ble.
       IcFixture::ic(IC_COMPARE, T_INT, IcFixture::var(x), IcFixture::c(1), IcFixture::none());
       IcFixture::branch(IC_BLT, 5);
       IcFixture::label(5);
     }, "\tcompare int 0+0(FP)(x),#I0\n\tble L5\nL5\n"},
    {"unsigned compare with 1 before blt", [](auto, auto, auto, auto u, auto) {
       // The one unsigned value below 1 is 0, so the test becomes an equality with 0.
       IcFixture::ic(IC_COMPARE, T_INT | Q_UNSIGNED, IcFixture::var(u), IcFixture::c(1, T_INT | Q_UNSIGNED),
                     IcFixture::none());
       IcFixture::branch(IC_BLT, 5);
       IcFixture::label(5);
     }, "\tcompare unsigned int 0+6(FP)(u),#UI0\n\tbeq L5\nL5\n"},
    {"signed compare with -1 before ble", [](auto x, auto, auto, auto, auto) {
       // x <= -1 holds just when x is negative, hence x < 0.
       IcFixture::ic(IC_COMPARE, T_INT, IcFixture::var(x), IcFixture::c(-1), IcFixture::none());
       IcFixture::branch(IC_BLE, 5);
       IcFixture::label(5);
     }, "\tcompare int 0+0(FP)(x),#I0\n\tblt L5\nL5\n"},
    {"unsigned compare with 0 before blt never branches", [](auto, auto, auto, auto u, auto) {
       // No unsigned value is below 0, so the compare goes together with its branch and the label
       // alone remains.
       IcFixture::ic(IC_COMPARE, T_INT | Q_UNSIGNED, IcFixture::var(u), IcFixture::c(0, T_INT | Q_UNSIGNED),
                     IcFixture::none());
       IcFixture::branch(IC_BLT, 5);
       IcFixture::label(5);
     }, "L5\n"},
    {"unsigned compare with 0 before bge always branches", [](auto, auto, auto, auto u, auto) {
       // u >= 0 holds for every u. The branch becomes unconditional and the compare has no reader
       // left, but the bra to the label right behind it stays in the list.
       IcFixture::ic(IC_COMPARE, T_INT | Q_UNSIGNED, IcFixture::var(u), IcFixture::c(0, T_INT | Q_UNSIGNED),
                     IcFixture::none());
       IcFixture::branch(IC_BGE, 5);
       IcFixture::label(5);
     }, "\tbra L5\nL5\n"},
    {"unsigned compare with 0 before bgt is bne", [](auto, auto, auto, auto u, auto) {
       // u > 0 fails for 0 alone, so it is u != 0; the compare is still needed and stays.
       IcFixture::ic(IC_COMPARE, T_INT | Q_UNSIGNED, IcFixture::var(u), IcFixture::c(0, T_INT | Q_UNSIGNED),
                     IcFixture::none());
       IcFixture::branch(IC_BGT, 5);
       IcFixture::label(5);
     }, "\tcompare unsigned int 0+6(FP)(u),#UI0\n\tbne L5\nL5\n"},
    {"conditional branch before a bra to the same label", [](auto x, auto, auto, auto, auto) {
       // Both ways lead to L5, so the condition decides nothing and the test is dropped with the
       // beq.
       IcFixture::ic(IC_TEST, T_INT, IcFixture::var(x), IcFixture::none(), IcFixture::none());
       IcFixture::branch(IC_BEQ, 5);
       IcFixture::branch(IC_BRA, 5);
       IcFixture::label(5);
     }, "\tbra L5\nL5\n"},
    {"constants fold", [](auto x, auto, auto, auto, auto) {
       // Folding wraps to the 16-bit int of the target: 30000 + 30000 is 60000, and 60000 - 65536
       // gives -5536.
       IcFixture::ic(IC_ADD, T_INT, IcFixture::c(30000), IcFixture::c(30000), IcFixture::var(x));
     }, "\tmove int #I-5536->0+0(FP)(x) size=2\n"},
    {"decided comparison becomes bra", [](auto, auto, auto, auto, auto) {
       // 1 < 2 is known to hold, so blt turns into bra and the compare disappears.
       IcFixture::ic(IC_COMPARE, T_INT, IcFixture::c(1), IcFixture::c(2), IcFixture::none());
       IcFixture::branch(IC_BLT, 5);
       IcFixture::label(5);
     }, "\tbra L5\nL5\n"},
    {"decided comparison drops its branch", [](auto, auto, auto, auto, auto) {
       // 3 < 2 is known to fail, so control falls through and both ICs go.
       IcFixture::ic(IC_COMPARE, T_INT, IcFixture::c(3), IcFixture::c(2), IcFixture::none());
       IcFixture::branch(IC_BLT, 5);
       IcFixture::label(5);
     }, "L5\n"},
    {"constant first operand of a commutative op moves second", [](auto x, auto y, auto, auto, auto) {
       // 12 & x equals x & 12; with constants in the second operand, other rewrites need to look
       // in one place.
       IcFixture::ic(IC_AND, T_INT, IcFixture::c(12), IcFixture::var(x), IcFixture::var(y));
     }, "\tand int 0+0(FP)(x),#I12->0+2(FP)(y)\n"},
    {"multiplication by -1 is a negation", [](auto x, auto y, auto, auto, auto) {
       IcFixture::ic(IC_MUL, T_INT, IcFixture::var(x), IcFixture::c(-1), IcFixture::var(y));
     }, "\tneg int 0+0(FP)(x)->0+2(FP)(y)\n"},
    {"left shift by the width gives 0", [](auto x, auto y, auto, auto, auto) {
       // An int has 16 bits, so a left shift by 16 pushes all of them out.
       IcFixture::ic(IC_LSL, T_INT, IcFixture::var(x), IcFixture::c(16), IcFixture::var(y), T_INT);
     }, "\tmove int #I0->0+2(FP)(y) size=2\n"},
    {"unsigned right shift by the width gives 0", [](auto x, auto y, auto, auto, auto) {
       // The width comes from the operation's type, not from the variables: unsigned char has 8
       // bits, so a shift by 9 clears it. The resulting move is one byte wide for the same reason,
       // although y is an int.
       IcFixture::ic(IC_LSR, T_CHAR | Q_UNSIGNED, IcFixture::var(x), IcFixture::c(9), IcFixture::var(y), T_INT);
     }, "\tmove unsigned char #UC0->0+2(FP)(y) size=1\n"},
    {"right shift beyond the width shifts by width - 1", [](auto x, auto y, auto, auto, auto) {
       // A signed right shift fills with the sign bit. After 15 places just copies of the sign are
       // left, so shifting by 20 can be done as a shift by 15.
       IcFixture::ic(IC_LSR, T_INT, IcFixture::var(x), IcFixture::c(20), IcFixture::var(y), T_INT);
     }, "\tlsr int 0+0(FP)(x),#I15->0+2(FP)(y) shift-type int\n"},
    {"subtraction of a constant is an addition", [](auto x, auto y, auto, auto, auto) {
       // x - 5 becomes x + -5, so the rules for additions cover it as well.
       IcFixture::ic(IC_SUB, T_INT, IcFixture::var(x), IcFixture::c(5), IcFixture::var(y));
     }, "\tadd int 0+0(FP)(x),#I-5->0+2(FP)(y)\n"},
    {"identities become moves", [](auto x, auto y, auto, auto, auto) {
       IcFixture::ic(IC_MUL, T_INT, IcFixture::var(x), IcFixture::c(1), IcFixture::var(y));
       IcFixture::ic(IC_OR, T_INT, IcFixture::var(x), IcFixture::c(0), IcFixture::var(y));
       // -1 has all bits set, so the AND keeps x whole, just as multiplying by 1 and OR with 0 do.
       IcFixture::ic(IC_AND, T_INT, IcFixture::var(x), IcFixture::c(-1), IcFixture::var(y));
     }, "\tmove int 0+0(FP)(x)->0+2(FP)(y) size=2\n\tmove int 0+0(FP)(x)->0+2(FP)(y) size=2\n"
        "\tmove int 0+0(FP)(x)->0+2(FP)(y) size=2\n"},
    {"zero results become moves of 0", [](auto x, auto y, auto, auto, auto) {
       IcFixture::ic(IC_MUL, T_INT, IcFixture::var(x), IcFixture::c(0), IcFixture::var(y));
       // The remainder of a division by 1 is 0 for every x, so this ends like the multiplication
       // by 0.
       IcFixture::ic(IC_MOD, T_INT, IcFixture::var(x), IcFixture::c(1), IcFixture::var(y));
     }, "\tmove int #I0->0+2(FP)(y) size=2\n\tmove int #I0->0+2(FP)(y) size=2\n"},
    {"x - x, x / x", [](auto x, auto y, auto, auto, auto) {
       // Equal operands settle the result without x being known: the difference is 0 and the
       // quotient is 1.
       IcFixture::ic(IC_SUB, T_INT, IcFixture::var(x), IcFixture::var(x), IcFixture::var(y));
       IcFixture::ic(IC_DIV, T_INT, IcFixture::var(x), IcFixture::var(x), IcFixture::var(y));
     }, "\tmove int #I0->0+2(FP)(y) size=2\n\tmove int #I1->0+2(FP)(y) size=2\n"},
    {"associativity joins constants and drops the temporary", [](auto x, auto y, auto t, auto, auto) {
       // (x + 3) + 4 is joined to x + 7. The first addition can go because t is a scratch operand,
       // whose value is not wanted after the second one.
       IcFixture::ic(IC_ADD, T_INT, IcFixture::var(x), IcFixture::c(3), IcFixture::scratch(t));
       IcFixture::ic(IC_ADD, T_INT, IcFixture::scratch(t), IcFixture::c(4), IcFixture::var(y));
     }, "\tadd int 0+0(FP)(x),#I7->0+2(FP)(y)\n"},
    {"address constant plus constant", [](auto x, auto, auto, auto, auto p) {
       // The address of x is itself a constant, so the 4 is added to its offset and a single move
       // of that address remains.
       IcFixture::ic(IC_ADDI2P, T_INT, IcFixture::address(x), IcFixture::c(4), IcFixture::var(p), T_NPOINTER);
     }, "\tmove near-pointer #4+0(FP)(x)->0+8(FP)(p) size=2\n"},
    {"move to itself goes", [](auto x, auto, auto, auto, auto) { IcFixture::move(IcFixture::var(x), IcFixture::var(x)); },
     ""},
    {"constant part of an index reaches the pointer", [](auto x, auto, auto t, auto, auto p) {
       // p + (x + 2) is regrouped as (p + 2) + x. The constant is added to the pointer first, x is
       // then used directly, and the addition into t is no longer needed.
       IcFixture::ic(IC_ADD, T_INT, IcFixture::var(x), IcFixture::c(2), IcFixture::scratch(t));
       IcFixture::ic(IC_ADDI2P, T_INT, IcFixture::var(p), IcFixture::scratch(t), IcFixture::var(p), T_NPOINTER);
     }, "\tadd-int-to-pointer int 0+8(FP)(p),#I2->0+8(FP)(p) ptype=near-pointer\n"
        "\tadd-int-to-pointer int 0+8(FP)(p),0+0(FP)(x)->0+8(FP)(p) ptype=near-pointer\n"},
    {"constant part of a scaled index reaches the pointer", [](auto x, auto, auto t, auto, auto p) {
       // This local is created after the five standard ones. (x + 2) * 3 is x * 3 + 6, so the
       // constant reaches the pointer scaled, as 2 * 3 = 6, while the product of x alone is kept
       // in t.
       var_desc *t2 = IcFixture::local("t2");
       IcFixture::ic(IC_ADD, T_INT, IcFixture::var(x), IcFixture::c(2), IcFixture::scratch(t));
       IcFixture::ic(IC_MUL, T_INT, IcFixture::scratch(t), IcFixture::c(3), IcFixture::scratch(t2));
       IcFixture::ic(IC_ADDI2P, T_INT, IcFixture::var(p), IcFixture::scratch(t2), IcFixture::var(p), T_NPOINTER);
     }, "\tmul int 0+0(FP)(x),#I3->0+4(FP)(t)[S]\n"
        "\tadd-int-to-pointer int 0+8(FP)(p),#I6->0+8(FP)(p) ptype=near-pointer\n"
        "\tadd-int-to-pointer int 0+8(FP)(p),0+4(FP)(t)[S]->0+8(FP)(p) ptype=near-pointer\n"},
    {"widened unsigned index goes into the pointer addition", [](auto, auto, auto, auto u, auto p) {
       // The near pointer is 2 bytes wide, and widening an unsigned int adds just zero bits above
       // its 16, so the addition can take u itself. The conversion stays because l is not a
       // scratch operand.
       var_desc *l = IcFixture::local("l", T_LONG | Q_UNSIGNED);
       IcFixture::ic(IC_CONVERT, T_LONG | Q_UNSIGNED, IcFixture::var(u), IcFixture::none(), IcFixture::var(l),
                     T_INT | Q_UNSIGNED);
       IcFixture::ic(IC_ADDI2P, T_LONG | Q_UNSIGNED, IcFixture::var(p), IcFixture::var(l), IcFixture::var(p), T_NPOINTER);
     }, "\tconvert unsigned long 0+6(FP)(u)->0+10(FP)(l) from unsigned int\n"
        "\tadd-int-to-pointer unsigned int 0+8(FP)(p),0+6(FP)(u)->0+8(FP)(p) ptype=near-pointer\n"},
    {"widening and narrowing back is a move", [](auto x, auto y, auto, auto, auto) {
       // A long holds every int value, so converting there and back returns x unchanged. The
       // second conversion becomes a move from x; the first stays since l is an ordinary variable.
       var_desc *l = IcFixture::local("l", T_LONG);
       IcFixture::ic(IC_CONVERT, T_LONG, IcFixture::var(x), IcFixture::none(), IcFixture::var(l), T_INT);
       IcFixture::ic(IC_CONVERT, T_INT, IcFixture::var(l), IcFixture::none(), IcFixture::var(y), T_LONG);
     }, "\tconvert long 0+0(FP)(x)->0+10(FP)(l) from int\n\tmove int 0+0(FP)(x)->0+2(FP)(y) size=2\n"},
    {"narrowing and widening back stays", [](auto x, auto y, auto, auto, auto) {
       // Here the way through char loses the high byte: 258 would come back as 2. A plain move
       // from x would therefore be wrong.
       var_desc *ch = IcFixture::local("ch", T_CHAR);
       IcFixture::ic(IC_CONVERT, T_CHAR, IcFixture::var(x), IcFixture::none(), IcFixture::var(ch), T_INT);
       IcFixture::ic(IC_CONVERT, T_INT, IcFixture::var(ch), IcFixture::none(), IcFixture::var(y), T_CHAR);
     }, "\tconvert char 0+0(FP)(x)->0+10(FP)(ch) from int\n\tconvert int 0+10(FP)(ch)->0+2(FP)(y) from char\n"},
    {"volatile move to itself stays", [](auto, auto, auto, auto, auto) {
       // Each access to a volatile object has to take place, so the rule that deletes a move to
       // itself must not apply.
       var_desc *v = IcFixture::local("v", T_INT | Q_VOLATILE);
       IcFixture::move(IcFixture::var(v), IcFixture::var(v), T_INT | Q_VOLATILE);
     }, "\tmove volatile int 0+10(FP)(v)->0+10(FP)(v) size=2\n"},
};

TEST_F(Simplify, RewritesTable) {
  for (const rewrite_case &rc : rewrite_cases) {
    SCOPED_TRACE(rc.what);
    // Each row needs an empty list and fresh symbols; otherwise the offsets would run on from the
    // row before and the dumps would not match.
    TearDown();
    SetUp();
    // The order of these calls fixes the offsets written in the table, so it cannot be changed
    // without changing the expected texts.
    var_desc *x = local("x"), *y = local("y"), *t = local("t"), *u = local("u", T_INT | Q_UNSIGNED);
    var_desc *p = local_pointer("p");
    rc.build(x, y, t, u, p);
    simplify_ics();
    EXPECT_EQ(dump_list(), rc.after);
  }
}

TEST_F(Simplify, TracesNameTheRewrite) {
  var_desc *x = local("x"), *y = local("y");
  ic(IC_SUB, T_INT, var(x), c(5), var(y));
  // Not cleared in this test; the fixture's TearDown sets it back to 0.
  debug_mask = 1024;
  ::testing::internal::CaptureStdout();
  simplify_ics();
  std::string out = ::testing::internal::GetCapturedStdout();
  // The search line comes twice: the first scan makes a change, so a second one follows, finds
  // nothing and ends the work.
  EXPECT_EQ(out,
            "searching for peephole optimizations\n"
            "SUB converted to ADD:\n"
            "\tadd int 0+0(FP)(x),#I-5->0+2(FP)(y)\n"
            "searching for peephole optimizations\n");
}

TEST_F(Simplify, DivisionByZeroWarnsAndGivesZero) {
  var_desc *x = local("x"), *y = local("y");
  // A division with an unknown dividend and a remainder of two constants take different ways
  // through the simplifier; both have to end as a move of 0.
  ic(IC_DIV, T_INT, var(x), c(0), var(y));
  ic(IC_MOD, T_INT, c(7), c(0), var(y));
  ::testing::internal::CaptureStderr();
  simplify_ics();
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(dump_list(), "\tmove int #I0->0+2(FP)(y) size=2\n\tmove int #I0->0+2(FP)(y) size=2\n");
  // The check is for the presence of the warning, not for how often it is given.
  EXPECT_NE(err.find("warning 210"), std::string::npos) << err;
}

TEST_F(Simplify, AnEndlessLoopWarnsOncePerFunction) {
  // Two separate endless loops, scanned by two calls, still have to give a single warning.
  label(3);
  branch(IC_BRA, 3);
  label(4);
  branch(IC_BRA, 4);
  ::testing::internal::CaptureStderr();
  simplify_ics();
  simplify_ics();
  std::string err = ::testing::internal::GetCapturedStderr();
  size_t first = err.find("warning 208");
  ASSERT_NE(first, std::string::npos) << err;
  // Searching from just behind the first hit proves that there is no second.
  EXPECT_EQ(err.find("warning 208", first + 1), std::string::npos) << err;
}

TEST_F(Simplify, TheCountsOfTheLastScan) {
  var_desc *x = local("x");
  ic(IC_NOP, 0, none(), none(), none());
  ic(IC_CALL, T_FUNCTION, var(x), none(), none());
  move(var(x), var(local("y")));
  simplify_ics();
  // The nop is deleted and leaves the call and the move. The counts are those of the final scan,
  // not sums over the repeated scans.
  EXPECT_EQ(simplify_state.ic_count, 2);
  EXPECT_EQ(simplify_state.call_count, 1);
}

// ---- range checks --------------------------------------------------------------------------

TEST_F(Simplify, ConsecutiveCasesToOneLabelBecomeOneRangeCheck) {
  var_desc *x = local("x");
  // The values come out of order on purpose: the chain has to be recognised by its lowest and
  // highest value, 3 and 5, not by the sequence of the compares.
  for (int v : {4, 3, 5}) {
    ic(IC_COMPARE, T_INT, var(x), c(v), none());
    branch(IC_BEQ, 9);
  }
  // The jump taken when no case matches; it has to survive behind the new check.
  branch(IC_BRA, 8);
  label(9);
  label(8);
  debug_mask = 1024;
  ::testing::internal::CaptureStdout();
  EXPECT_TRUE(range_check_conversion());
  std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "converting cases to range-check\n");
  std::string d = dump_list();
  // x - 3 compared unsigned with 2.
  EXPECT_NE(d.find("\tsub int 0+0(FP)(x),#I3->"), std::string::npos) << d;
  EXPECT_NE(d.find("\tcompare unsigned int "), std::string::npos) << d;
  // The unsigned compare covers both ends at once: for x = 5 the difference is 2 and passes, while
  // for x = 2 it is -1, which reads as 65535 and fails.
  EXPECT_NE(d.find(",#UI2\n\tble L9\n\tbra L8\n"), std::string::npos) << d;
  EXPECT_EQ(d.find("beq"), std::string::npos) << d;
}

TEST_F(Simplify, CaseChainsThatDoNotQualifyStay) {
  struct chain_case {
    const char *what;
    std::vector<std::pair<int, int>> cases;  // value, label
  };
  // Each row breaks one condition. A range from 3 to 5 would wrongly accept 4 in the row with the
  // gap, two labels cannot share one branch, and a repeated value makes two compares that cover a
  // single value.
  const chain_case cases[] = {
      {"one case", {{3, 9}}},
      {"a gap", {{3, 9}, {5, 9}}},
      {"two labels", {{3, 9}, {4, 8}}},
      {"a repeated value", {{3, 9}, {3, 9}}},
  };
  for (const chain_case &cc : cases) {
    SCOPED_TRACE(cc.what);
    TearDown();
    SetUp();
    var_desc *x = local("x");
    for (auto [v, l] : cc.cases) {
      ic(IC_COMPARE, T_INT, var(x), c(v), none());
      branch(IC_BEQ, l);
    }
    // Both labels are placed for every row, so a branch has its target whichever of the two it
    // names.
    label(9);
    label(8);
    std::string before = dump_list();
    EXPECT_FALSE(range_check_conversion());
    // A refusal must leave the list exactly as it was, with no half-made rewrite.
    EXPECT_EQ(dump_list(), before);
  }
}

// ---- combining constant stores --------------------------------------------------------------

TEST_F(Simplify, FourAdjacentCharStoresBecomeTwoIntStores) {
  type_desc *arr = type(T_ARRAY, type(T_CHAR));
  // The array size counts elements, here four chars and so four bytes.
  arr->size = 4;
  var_desc *a = local_of("a", arr);
  for (int i = 0; i < 4; i++) move(c(i + 1, T_CHAR), var(a, i), T_CHAR);
  combine_const_assignments();
  // The byte at the lower address is the low byte of the int: 1 + 2 * 256 = 513 for the first pair
  // and 3 + 4 * 256 = 1027 for the second.
  EXPECT_EQ(dump_list(), "\tmove int #I513->0+0(FP)(a) size=2\n\tmove int #I1027->2+0(FP)(a) size=2\n");
}

TEST_F(Simplify, StoresThatAreNotAdjacentOrOfOtherWidthsStay) {
  type_desc *arr = type(T_ARRAY, type(T_CHAR));
  arr->size = 8;
  var_desc *a = local_of("a", arr);
  move(c(1, T_CHAR), var(a, 0), T_CHAR);
  // Byte 1 is not written, so a combined store at offset 0 would overwrite a byte the program left
  // alone.
  move(c(2, T_CHAR), var(a, 2), T_CHAR);  // a gap
  move(c(3, T_INT), var(a, 4), T_INT);
  move(c(4, T_INT), var(a, 6), T_INT);    // int has no wider combine type here
  // The text is taken before the call, as the ICs are changed in place.
  std::string before = dump_list();
  combine_const_assignments();
  EXPECT_EQ(dump_list(), before);
}

}  // namespace

namespace {

// ---- short operations ------------------------------------------------------------------------

TEST_F(Simplify, ACharDivisionGoesThroughIntTemporaries) {
  var_desc *a = local("a", T_CHAR), *b = local("b", T_CHAR), *r = local("r", T_CHAR);
  // The division is the sole IC, so the widening conversions have to go in front of it; the dump
  // shows them just because first_ic then leads to them.
  IC *p = ic(IC_DIV, T_CHAR, var(a), var(b), var(r));
  EXPECT_TRUE(fix_shortop(nullptr, p));
  std::string d = dump_list();
  // a and b widened, the division in int, the result narrowed into r.
  EXPECT_NE(d.find("\tconvert int 0+0(FP)(a)->"), std::string::npos) << d;
  // b is one byte behind a, as char locals take one byte each.
  EXPECT_NE(d.find("\tconvert int 0+1(FP)(b)->"), std::string::npos) << d;
  EXPECT_NE(d.find("\tdiv int "), std::string::npos) << d;
  // The temporaries have no fixed place in the expected text; the checks look at the known ends,
  // the two sources and the destination r.
  EXPECT_NE(d.find("->0+2(FP)(r) from int\n"), std::string::npos) << d;
  EXPECT_EQ(d.find("\tdiv char"), std::string::npos) << d;
}

TEST_F(Simplify, OperationsTheTargetDoesInCharStay) {
  var_desc *a = local("a", T_CHAR), *r = local("r", T_CHAR);
  IC *p = ic(IC_ADD, T_CHAR, var(a), c(1, T_CHAR), var(r));
  // A char addition is done directly by the target, so the function reports no change and needs no
  // conversions.
  EXPECT_FALSE(fix_shortop(nullptr, p));
}

}  // namespace
