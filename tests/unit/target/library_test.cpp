/*
 * Checks two sides of the runtime library interface: library_routine, which picks a routine name
 * for an operation and its types, and the declarations that give each routine its argument, result
 * and changed registers. The names are compared through tables under several option sets, then
 * looked up with find_runtime_routine to see that requested routines are declared. start_target
 * rebuilds the declarations, so register expectations hold only for the options of the latest
 * call.
 */
#include <string>
#include "target_fixture.h"
#include "type_words.h"

using namespace tw;
using Library = Target;

namespace {

// A null result becomes "-", so a table can state that no routine is used, and std::string is not
// built from a null pointer.
std::string routine(int code, int typf, int typf2 = 0) {
  const char *name = library_routine(code, typf, typf2);
  return name ? name : "-";
}

// For icc::CONVERT, typf is the type converted to and typf2 the type converted from: FLOAT with
// CHAR selects __sint8toflt32. Other operations pass 0 as typf2.
struct row {
  int code, typf, typf2;
  const char *plain, *snes;
};

}  // namespace

TEST_F(Library, IntegerRoutines) {
  const row rows[] = {
      {icc::MUL, INT, 0, "__mulint16", "__mulint16snes"},
      {icc::MUL, U | INT, 0, "__mulint16", "__mulint16snes"},
      {icc::MUL, SHORT, 0, "__mulint16", "__mulint16snes"},
      {icc::DIV, INT, 0, "__divint16", "__divint16snes"},
      {icc::MOD, SHORT, 0, "__modint16", "__modint16snes"},
      {icc::DIV, U | SHORT, 0, "__divint16", "__divint16snes"},
      {icc::DIV, U | INT, 0, "__divuint16", "__divuint16snes"},
      {icc::MOD, U | INT, 0, "__moduint16", "__moduint16snes"},
      {icc::MUL, LONG, 0, "__mulint32", "__mulint32snes"},
      {icc::MUL, U | LONG, 0, "__mulint32", "__mulint32snes"},
      {icc::DIV, LONG, 0, "__divint32", "__divint32"},
      {icc::MOD, LONG, 0, "__modint32", "__modint32"},
      {icc::DIV, U | LONG, 0, "__divuint32", "__divuint32"},
      {icc::MOD, U | LONG, 0, "__moduint32", "__moduint32"},
      {icc::LSL, LLONG, 0, "__lslint64", "__lslint64"},
      {icc::NEG, LLONG, 0, "__negint64", "__negint64"},
      {icc::NOT, LLONG, 0, "__notint64", "__notint64"},
      {icc::ADD, LLONG, 0, "__addint64", "__addint64"},
      {icc::EOR, U | LLONG, 0, "__eorint64", "__eorint64"},
      {icc::LSL, U | LLONG, 0, "__lslint64", "__lslint64"},
      {icc::LSR, U | LLONG, 0, "__lsruint64", "__lsruint64"},
      {icc::MUL, U | LLONG, 0, "__muluint64", "__muluint64"},
      {icc::DIV, U | LLONG, 0, "__divuint64", "__divuint64"},
      {icc::MOD, U | LLONG, 0, "__moduint64", "__moduint64"},
      {icc::COMPARE, LLONG, 0, "__cmpsint64", "__cmpsint64"},
      {icc::COMPARE, U | LLONG, 0, "__cmpuint64", "__cmpuint64"},
      {icc::MUL, CHAR, 0, "-", "-"},
      {icc::DIV, U | CHAR, 0, "-", "-"},
      {icc::ADD, INT, 0, "-", "-"},
      {icc::LSL, LONG, 0, "-", "-"},
      {icc::ADD, LONG, 0, "-", "-"},
      {icc::AND, U | LONG, 0, "-", "-"},
      {icc::ADD, FPTR4, 0, "-", "-"},
      {icc::MUL, NPTR, 0, "-", "-"},
      {icc::TEST, LLONG, 0, "-", "-"},
      {icc::COMPARE, INT, 0, "-", "-"},
  };
  start_target();
  for (const row &r : rows) EXPECT_EQ(routine(r.code, r.typf, r.typf2), r.plain) << r.plain;
  // The same rows run again with the option set. It changes the 16-bit multiply, divide and modulo
  // and the 32-bit multiply; the 32-bit divide and modulo keep their plain names, as do the 64-bit
  // routines.
  start_target({{"snes-muldiv"}});
  for (const row &r : rows) EXPECT_EQ(routine(r.code, r.typf, r.typf2), r.snes) << r.snes;
}

TEST_F(Library, FloatingRoutines) {
  start_target();
  for (int t : {FLOAT, DOUBLE, LDOUBLE}) {
    EXPECT_EQ(routine(icc::ADD, t), "__addflt32");
    EXPECT_EQ(routine(icc::SUB, t), "__subflt32");
    EXPECT_EQ(routine(icc::MUL, t), "__mulflt32");
    EXPECT_EQ(routine(icc::DIV, t), "__divflt32");
    EXPECT_EQ(routine(icc::NEG, t), "__negflt32");
    EXPECT_EQ(routine(icc::COMPARE, t), "__cmpsflt32");
    EXPECT_EQ(routine(icc::MOD, t), "-");
  }
  start_target({{"msfp4"}});
  // msfp4 has no routine for negation, though addition still calls one.
  EXPECT_EQ(routine(icc::NEG, FLOAT), "-");
  EXPECT_EQ(routine(icc::ADD, FLOAT), "__addflt32");
  // With ieee none of these operations gets a routine, but conversions still do, as the
  // Conversions test shows.
  start_target({{"ieee"}});
  for (int code : {icc::ADD, icc::SUB, icc::MUL, icc::DIV, icc::NEG, icc::COMPARE})
    for (int t : {FLOAT, DOUBLE})
      EXPECT_EQ(routine(code, t), "-") << code << " " << t;
}

TEST_F(Library, Conversions) {
  // In the default format DOUBLE and LDOUBLE are as wide as FLOAT, so conversions among them need
  // no routine. The snes column is null because the loops below do not read it.
  const row plain[] = {
      {icc::CONVERT, FLOAT, CHAR, "__sint8toflt32", nullptr},
      {icc::CONVERT, FLOAT, U | CHAR, "__uint8toflt32", nullptr},
      {icc::CONVERT, DOUBLE, INT, "__sint16toflt32", nullptr},
      {icc::CONVERT, FLOAT, U | LONG, "__uint32toflt32", nullptr},
      {icc::CONVERT, FLOAT, LLONG, "__sint64toflt32", nullptr},
      {icc::CONVERT, INT, FLOAT, "__flt32tosint16", nullptr},
      {icc::CONVERT, U | LONG, LDOUBLE, "__flt32touint32", nullptr},
      {icc::CONVERT, CHAR, FLOAT, "__flt32tosint8", nullptr},
      {icc::CONVERT, DOUBLE, FLOAT, "-", nullptr},
      {icc::CONVERT, FLOAT, LDOUBLE, "-", nullptr},
      {icc::CONVERT, LONG, INT, "-", nullptr},
      {icc::CONVERT, FPTR4, LONG, "-", nullptr},
  };
  start_target();
  for (const row &r : plain) EXPECT_EQ(routine(r.code, r.typf, r.typf2), r.plain) << r.plain;
  // ieee makes DOUBLE and LDOUBLE 64 bits wide, so going to or from FLOAT now needs a routine,
  // while DOUBLE to LDOUBLE still needs none.
  const row ieee[] = {
      {icc::CONVERT, DOUBLE, U | LONG, "__uint32toflt64", nullptr},
      {icc::CONVERT, LDOUBLE, INT, "__sint16toflt64", nullptr},
      {icc::CONVERT, FLOAT, INT, "__sint16toflt32", nullptr},
      {icc::CONVERT, U | LONG, DOUBLE, "__flt64touint32", nullptr},
      {icc::CONVERT, LLONG, LDOUBLE, "__flt64tosint64", nullptr},
      {icc::CONVERT, FLOAT, DOUBLE, "__flt64toflt32", nullptr},
      {icc::CONVERT, FLOAT, LDOUBLE, "__flt64toflt32", nullptr},
      {icc::CONVERT, DOUBLE, FLOAT, "__flt32toflt64", nullptr},
      {icc::CONVERT, LDOUBLE, FLOAT, "__flt32toflt64", nullptr},
      {icc::CONVERT, DOUBLE, LDOUBLE, "-", nullptr},
  };
  start_target({{"ieee"}});
  for (const row &r : ieee) EXPECT_EQ(routine(r.code, r.typf, r.typf2), r.plain) << r.plain;
}

namespace {

// A missing routine is reported as a failure, and a zeroed record is returned so that callers can
// go on reading fields. ASSERT_NE would not compile here, because it can only be used in functions
// that return void.
const runtime_routine &declared(const char *name) {
  const runtime_routine *r = find_runtime_routine(name);
  EXPECT_NE(r, nullptr) << name;
  static runtime_routine missing{};
  return r ? *r : missing;
}

// Registers of the arguments, 0 for the stack.
void expect_args(const char *name, int first, int second = 0) {
  const runtime_routine &r = declared(name);
  EXPECT_EQ(r.arg_reg[0], first) << name;
  EXPECT_EQ(r.arg_reg[1], second) << name;
}

// These are the register numbers checked in the register name test: R2R3 = 41 is the second pair
// after 40, and BT01 = 60 is btmp0/btmp1. Renumbering the registers means changing them too.
constexpr int A = 1, AX = 7, R0 = 8, R1 = 9, R0R1 = 40, R2R3 = 41, R4R5 = 42, R6R7 = 43, BT01 = 60;

}  // namespace

TEST_F(Library, RequestedRoutinesAreDeclared) {
  start_target();
  const int codes[] = {icc::MUL, icc::DIV, icc::MOD, icc::ADD, icc::SUB, icc::LSL, icc::LSR,
                       icc::AND, icc::OR, icc::EOR, icc::NEG, icc::COMPARE};
  for (int code : codes) {
    // Combinations for which library_routine returns null are skipped, so the types and codes can
    // be crossed freely.
    for (int t : {SHORT, INT, U | INT, LONG, U | LONG, LLONG, U | LLONG, FLOAT}) {
      const char *name = library_routine(code, t, 0);
      // __muluint64 is requested, but the runtime declares no such routine.
      if (name && std::string(name) != "__muluint64") {
        EXPECT_NE(find_runtime_routine(name), nullptr) << name;
      }
    }
  }
  EXPECT_EQ(runtime_routine_count(), 68);
  // library_routine does return this name for CHAR to FLOAT, but the runtime does not declare it.
  // The loop above leaves out icc::CONVERT and so does not meet it.
  EXPECT_EQ(find_runtime_routine("__sint8toflt32"), nullptr);
}

TEST_F(Library, DeclaredArgumentRegisters) {
  start_target();
  expect_args("__mulint8", R0, R1);
  expect_args("__mulint8snes", A, R0);
  expect_args("__divint16wo", R0, R1);
  expect_args("__moduint16snes", R0, R1);
  expect_args("__mulint32", R2R3, R4R5);
  expect_args("__mulint32snes", R6R7, R4R5);
  expect_args("__divuint32", R0R1, R2R3);
  expect_args("__lsruint64", 0, 0);
  // With one register given, the second defaults to 0, so this also checks that no second argument
  // register is set.
  expect_args("__sint16toflt32", R0);
  expect_args("__sint32toflt32", R0R1);
  expect_args("__sint32toflt64", R0R1);
  expect_args("__flt64toflt32", BT01);
  expect_args("__flt32toflt64", R0R1);
  expect_args("__addflt32", R2R3, R0R1);
  expect_args("__subflt32", R2R3, R0R1);
  expect_args("__cmpsflt32", R2R3, R0R1);
  expect_args("__negflt32", R0R1);
  EXPECT_EQ(declared("__negint64").arg_count, 1);
  EXPECT_EQ(declared("__cmpuint64").result_type, INT);
  EXPECT_EQ(declared("__cmpuint64").arg_type[0], U | LLONG);
  EXPECT_EQ(declared("__mulint32").result_reg, AX);
  EXPECT_EQ(declared("__mulint16").result_reg, A);
  EXPECT_EQ(declared("__divint64").result_reg, BT01);
  // changed_regs has one bit per register number. Numbers run up to 61, so the shifted 1 must be
  // 64 bits wide.
  EXPECT_NE(declared("__mulint16").changed_regs & (uint64_t{1} << R0), 0u);
  EXPECT_EQ(declared("__mulint16").changed_regs & (uint64_t{1} << 3), 0u);  // y is preserved
  EXPECT_TRUE(declared("__divuint64").no_side_effects);

  start_target({{"msfp4"}});
  expect_args("__sint16toflt32", A);
  expect_args("__addflt32", AX, R2R3);
  // Subtraction takes its operands the other way round from addition: the first argument is in
  // r2/r3 and the second in a/x.
  expect_args("__subflt32", R2R3, AX);
  expect_args("__cmpsflt32", AX, R2R3);
  expect_args("__flt32tosint16", AX);

  // oldfp moves the listed arithmetic and 32-bit conversion arguments to the stack, but the two
  // conversions from 16-bit integers keep a register. __sint16toflt32 still takes a, as under
  // msfp4 alone.
  start_target({{"oldfp"}, {"msfp4"}});
  expect_args("__addflt32", 0, 0);
  expect_args("__subflt32", 0, 0);
  expect_args("__flt32tosint32", 0);
  expect_args("__sint32toflt64", 0);
  expect_args("__flt64tosint16", 0);
  expect_args("__sint16toflt64", R0);
  expect_args("__sint16toflt32", A);
  EXPECT_EQ(declared("__addflt32").result_reg, R0);
}

TEST_F(Library, RegistrationHookSeesEveryRoutine) {
  // The lambda captures nothing, so the counter must be static for it to be reachable. The
  // separate assignment resets it when the test is run repeatedly in one process.
  static int seen;
  seen = 0;
  // The hook has to be set before start_target, which is when the routines are declared, and
  // cleared afterwards so that later tests do not call it.
  declare_runtime_routine = [](const runtime_routine *) { seen++; };
  start_target();
  declare_runtime_routine = nullptr;
  EXPECT_EQ(seen, runtime_routine_count());
}
