/*
 * Checks which register return_register and argument_register pick for a type under different
 * target options. A test starts the target with its options, builds type descriptors from type
 * words and compares the register numbers it gets back. Argument tests go through registers_for,
 * which carries one arg_state across a whole argument list, so what an earlier argument takes
 * decides what is left for later ones.
 */
#include <string>
#include <vector>
#include "supp/types.h"
#include "target_fixture.h"
#include "type_words.h"

using namespace tw;
using Calls = Target;

namespace {

// A type chain built from type words, outermost first, with optional attributes.
struct type_chain {
  std::vector<type_desc> nodes;
  // Attributes are matched to levels by position, and a nullptr skips a level: {nullptr,
  // "__pascal__"} on {FUNCTION, INT} marks only the INT. There must be no more attributes than
  // words.
  type_chain(std::initializer_list<int> words, std::initializer_list<const char *> attrs = {}) {
    nodes.resize(words.size());
    size_t i = 0;
    for (int w : words) nodes[i++].flags = w;
    i = 0;
    for (const char *a : attrs) nodes[i++].attr = const_cast<char *>(a);
    // The links point into the vector, so nodes must not grow after this. Writing the bound as k +
    // 1 keeps an empty list from wrapping the unsigned size; the last next stays null.
    for (size_t k = 0; k + 1 < nodes.size(); k++) nodes[k].next = &nodes[k + 1];
  }
  type_desc *get() { return &nodes[0]; }
};

// A prototype with `count` parameter entries (the list counts its terminator).
struct function_type {
  struct_desc params{};
  type_chain chain;
  function_type(int count, std::initializer_list<const char *> attrs = {})
      : chain({FUNCTION, INT}, attrs) {
    params.count = count;
    // The descriptor points at this object's own params, so the object has to stay in place while
    // its type is in use.
    chain.nodes[0].exact = &params;
  }
  type_desc *get() { return chain.get(); }
};

// Arguments from index varargs_from on are passed as variable ones; the default 99 lies beyond the
// longest list here. The state is fresh for each call, so lists do not influence one another.
std::vector<int> registers_for(std::initializer_list<int> args, type_desc *fn, int varargs_from = 99) {
  arg_state state{};
  std::vector<int> regs;
  int i = 0;
  for (int w : args) {
    type_desc t{};
    t.flags = w;
    regs.push_back(argument_register(&state, &t, i++ >= varargs_from, fn));
  }
  return regs;
}

// Register numbers as the target counts them; 0 in an expected list means no register was given.
constexpr int A = 1, AX = 7, R0 = 8, R1 = 9, BT01 = 60, BT23 = 61;

}  // namespace

TEST_F(Calls, ReturnRegisters) {
  struct row { int typf; int plain, ieee, oldfp; };
  const row rows[] = {
      {CHAR, A, A, A},        {U | SHORT, A, A, A},  {INT, A, A, A},     {NPTR, A, A, A},
      {LONG, AX, AX, AX},     {FLOAT, AX, AX, R0},   {DOUBLE, AX, BT01, R0}, {LDOUBLE, AX, BT01, R0},
      {FPTR3, AX, AX, AX},    {HPTR4, AX, AX, AX},   {LLONG, BT01, BT01, BT01},
      {STRUCT, 0, 0, 0},      {UNION, 0, 0, 0},      {VOID, 0, 0, 0},
  };
  // Each option set is paired with the row column it is checked against. ieee changes only DOUBLE
  // and LDOUBLE, oldfp moves all three floating types to R0.
  for (auto [options, column] : {std::pair{std::vector<given_option>{}, 0},
                                 std::pair{std::vector<given_option>{{"ieee"}}, 1},
                                 std::pair{std::vector<given_option>{{"oldfp"}}, 2}}) {
    start_target(options);
    for (const row &r : rows) {
      type_desc t{};
      t.flags = r.typf;
      int expected = column == 0 ? r.plain : column == 1 ? r.ieee : r.oldfp;
      EXPECT_EQ(return_register(&t), expected) << r.typf << " column " << column;
    }
  }
}

TEST_F(Calls, PascalReturnsInAccumulator) {
  start_target();
  type_chain pascal_long({LONG}, {"__pascal__"});
  EXPECT_EQ(return_register(pascal_long.get()), A);
  type_chain pascal_function({FUNCTION, LONG}, {"__pascal__"});
  EXPECT_EQ(return_register(pascal_function.get()), A);
  // The attribute is also found behind another one in a semicolon-separated text, and it gives
  // even a struct the accumulator.
  type_chain pascal_struct({STRUCT}, {"x;__pascal__"});
  EXPECT_EQ(return_register(pascal_struct.get()), A);
  type_chain plain_function({FUNCTION, LONG});
  EXPECT_EQ(return_register(plain_function.get()), AX);
}

TEST_F(Calls, ArgumentRegisters) {
  function_type fn(4);
  start_target({{"reg-args", 2}});
  // The LONG gets nothing although R1 is still free: with the accumulator taken, a four-byte value
  // is not put into the r registers.
  EXPECT_EQ(registers_for({CHAR, INT, LONG}, fn.get()), (std::vector<int>{A, R0, 0}));
  EXPECT_EQ(registers_for({LONG, INT, NPTR, INT}, fn.get()), (std::vector<int>{AX, R0, R1, 0}));
  EXPECT_EQ(registers_for({FPTR4, FPTR3}, fn.get()), (std::vector<int>{AX, 0}));
  // A type that does not fit the accumulator leaves it for a later argument.
  EXPECT_EQ(registers_for({STRUCT, FLOAT, INT, INT}, fn.get()), (std::vector<int>{0, 0, A, R0}));
  // LLONG draws on its own two pairs. When they run out the third gets none, yet the accumulator
  // is still there for the INT.
  EXPECT_EQ(registers_for({LLONG, LLONG, LLONG, INT}, fn.get()), (std::vector<int>{BT01, BT23, 0, A}));
  EXPECT_EQ(registers_for({INT, INT}, fn.get(), 1), (std::vector<int>{A, 0}));
  start_target();
  EXPECT_EQ(registers_for({INT, INT, CHAR}, fn.get()), (std::vector<int>{A, 0, 0}));
  start_target({{"no-acc-parm"}, {"reg-args", 2}});
  EXPECT_EQ(registers_for({CHAR, INT, INT}, fn.get()), (std::vector<int>{R0, R1, 0}));
  start_target({{"reg-args", 40}});
  std::vector<int> many = registers_for({INT, INT, INT, INT, INT, INT, INT, INT, INT, INT, INT, INT, INT, INT,
                                         INT, INT, INT, INT, INT, INT, INT, INT, INT, INT, INT, INT, INT, INT,
                                         INT, INT, INT},
                                        fn.get());
  // The first argument takes A, so argument k gets R0 + k - 1: index 28 lands in r27, and index 29
  // finds nothing left despite the limit of 40.
  EXPECT_EQ(many[28], R0 + 27);
  EXPECT_EQ(many[29], 0);  // r28-r31 belong to the code generator
}

TEST_F(Calls, FloatingArguments) {
  function_type fn(3);
  start_target();
  EXPECT_EQ(registers_for({FLOAT, INT}, fn.get()), (std::vector<int>{0, A}));
  start_target({{"msfp4"}});
  EXPECT_EQ(registers_for({FLOAT, DOUBLE}, fn.get()), (std::vector<int>{AX, 0}));
  start_target({{"ieee"}});
  EXPECT_EQ(registers_for({DOUBLE, LDOUBLE, DOUBLE, FLOAT}, fn.get()), (std::vector<int>{BT01, BT23, 0, 0}));
  start_target({{"ieee"}, {"msfp4"}});
  EXPECT_EQ(registers_for({DOUBLE, FLOAT}, fn.get()), (std::vector<int>{BT01, AX}));
  // oldfp wins over msfp4: the FLOAT gets no register and leaves the accumulator to the INT.
  start_target({{"oldfp"}, {"msfp4"}});
  EXPECT_EQ(registers_for({FLOAT, INT}, fn.get()), (std::vector<int>{0, A}));
}

TEST_F(Calls, PascalAndCc65Conventions) {
  start_target({{"reg-args", 4}});
  function_type pascal(3, {"__pascal__"});
  EXPECT_EQ(registers_for({INT, INT}, pascal.get()), (std::vector<int>{0, 0}));
  function_type pascal_return(3, {nullptr, "__pascal__"});  // on a level the function is built from
  EXPECT_EQ(registers_for({INT, INT}, pascal_return.get()), (std::vector<int>{0, 0}));

  // The count of 3 includes the terminator, so the second argument is the last one, and only the
  // last may travel in a register. An INT there takes AX, a CHAR takes A, a LONG gets none.
  function_type cc65(3, {"__cc65__"});
  // For this convention argument_register prints a line per argument; three calls with two
  // arguments give the six lines compared below.
  testing::internal::CaptureStdout();
  EXPECT_EQ(registers_for({INT, INT}, cc65.get()), (std::vector<int>{0, AX}));
  EXPECT_EQ(registers_for({LONG, CHAR}, cc65.get()), (std::vector<int>{0, A}));
  EXPECT_EQ(registers_for({INT, LONG}, cc65.get()), (std::vector<int>{0, 0}));
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "arg=1 cnt=3\narg=2 cnt=3\narg=1 cnt=3\narg=2 cnt=3\narg=1 cnt=3\narg=2 cnt=3\n");
}
