// Parsing initializers into constant lists: shapes of the lists, sizes of
// open arrays, designators, brace elision and every diagnostic.
#include "init_fixture.h"

namespace {

using ParseTest = InitTest;

// One row of the array table: the text is parsed into a fresh int[10] and its list compared in
// dumped form. The message need only occur somewhere in the diagnostics, while "" demands complete
// silence.
struct shape_case {
  const char *text;
  const char *expected;  // dump of the list
  const char *message;   // expected diagnostic text, "" for none
};

TEST_F(ParseTest, ArraysFillIndexesInOrderAndTakeDesignators) {
  // Entries end up sorted by index whatever the source order: in {[4] = 4, [1] = 1, 2} the plain 2
  // follows [1] and becomes index 2, ahead of 4. A repeated index keeps the later value. A
  // rejected designator doesn't lose its value, which lands on index 0, and an eleventh value
  // finds no element left, so the parser asks for the closing brace.
  const shape_case cases[] = {
      {"{1, 2, [5] = 6}", "0=1 1=2 5=6", ""},
      {"{[4] = 4, [1] = 1, 2}", "1=1 2=2 4=4", ""},
      {"{1, [0] = 9}", "0=9", ""},
      {"{1, 2, 3,}", "0=1 1=2 2=3", ""},
      {"{[10] = 1}", "0=1", "array designator not in valid range"},
      {"{[-1] = 1}", "0=1", "array designator not in valid range"},
      {"{[xs] = 1}", "0=1", "array dimension must be constant integer"},
      {"{[1] 5}", "1=5", "'=' expected"},
      {"{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}", "0=1 1=2 2=3 3=4 4=5 5=6 6=7 7=8 8=9 9=10", "} expected"},
      {"{1, 2", "0=1 1=2", "} expected"},
      {"5", "", "{ expected"},
      {"{n}", "0=0", "initializer not a constant"},  // the element stays zero
      {"{, 1}", "0=1", "empty initialization"},
  };
  var("x", type(T_INT), SC_AUTO);
  // Static storage doesn't make the value of n a constant, so {n} reports an error and leaves a
  // zero entry.
  var("n", type(T_INT), SC_STATIC);
  type_desc *int_type = new_typ();
  int_type->flags = T_INT;
  add_var("xs", int_type, SC_STATIC, nullptr);  // a declared variable: no constant
  for (const shape_case &c : cases) {
    SCOPED_TRACE(c.text);
    // Rows expecting no message must not see one left by an earlier row, so the diagnostics start
    // afresh each time. The limit is set after the reset so that it holds for this row.
    diag_reset();
    diag.max_errors = 0;
    type_desc *t = array(type(T_INT), 10);
    InitEntry *list = parse(c.text, t);
    EXPECT_EQ(dump(list), c.expected);
    // The unbraced if/else works because the googletest macros expand to complete statements that
    // don't capture the else.
    if (*c.message) EXPECT_NE(messages.find(c.message), std::string::npos) << messages;
    else EXPECT_EQ(messages, "");
    free_clist(list);
  }
}

TEST_F(ParseTest, OpenArrayTakesHighestIndexPlusOne) {
  // Size 0 declares an open array. Parsing writes the final size into the type itself, here
  // highest index 5 plus one.
  type_desc *t = array(type(T_INT), 0);
  InitEntry *list = parse("{1, 2, [5] = 6}", t);
  EXPECT_EQ(t->size, 6);
  EXPECT_EQ(dump(list), "0=1 1=2 5=6");
  free_clist(list);

  // Without inner braces 1 and 2 fill row 0, and 3 opens row 1. The outer size counts rows, not
  // values, hence 2.
  type_desc *rows = array(array(type(T_INT), 2), 0);
  list = parse("{1, 2, 3}", rows);
  EXPECT_EQ(rows->size, 2);
  EXPECT_EQ(dump(list), "0={0=1 1=2} 1={0=3}");
  free_clist(list);

  // An index whose array would have no representable size (2-byte elements).
  for (const char *text : {"{[0x7fffffffffffffff] = 1}", "{[0x4000000000000000] = 1}"}) {
    SCOPED_TRACE(text);
    diag_reset();
    diag.max_errors = 0;
    // The first index overflows 64 signed bits as soon as one is added for the size; the second
    // fits as a count but not once multiplied by the 2 bytes of an element.
    type_desc *open = array(type(T_INT), 0);
    list = parse(text, open);
    // A refused index must not enlarge the array: the value counts as element 0, which gives 0 +
    // 1.
    EXPECT_EQ(open->size, 1);
    EXPECT_NE(messages.find("array designator not in valid range"), std::string::npos) << messages;
    free_clist(list);
  }
}

TEST_F(ParseTest, StringLiteralsInitializeCharacterArrays) {
  struct string_case {
    const char *text;
    int64_t size;      // declared size (0: open)
    int64_t final_size;
    const char *expected;
  };
  // An open array makes room for the terminator, so "abc" gives 4 elements. A declared size wins
  // over the literal: [3] drops the terminator and [2] keeps just the first two characters of
  // "abcdef", both without a message.
  const string_case cases[] = {
      {"\"abc\"", 3, 3, "0=97 1=98 2=99"},
      {"\"abc\"", 0, 4, "0=97 1=98 2=99 3=0"},
      {"{\"ab\"}", 0, 3, "0=97 1=98 2=0"},
      {"\"a\" \"b\"", 0, 3, "0=97 1=98 2=0"},
      {"\"abcdef\"", 2, 2, "0=97 1=98"},
      {"{'a', 98}", 0, 2, "0=97 1=98"},
      {"L\"ab\"", 0, 3, "0=97 1=98 2=0"},  // wide literals are narrow
      {"\"a\" L\"b\"", 0, 3, "0=97 1=98 2=0"},
      // An expression that merely starts with a string is an element.
      {"{\"ab\"[1], 'c'}", 0, 2, "0=98 1=99"},
  };
  for (const string_case &c : cases) {
    SCOPED_TRACE(c.text);
    // Each row needs its own type, since parsing an open array stores the size in it.
    type_desc *t = array(type(T_CHAR), c.size);
    InitEntry *list = parse(c.text, t);
    EXPECT_EQ(t->size, c.final_size);
    EXPECT_EQ(dump(list, T_CHAR), c.expected);
    EXPECT_EQ(messages, "");
    free_clist(list);
  }
  // Rows of a two-dimensional array, with and without their own braces.
  type_desc *rows = array(array(type(T_CHAR), 3), 0);
  // The string "c" supplies two entries, 99 and the terminator; the third character of that row
  // gets no entry in the list.
  InitEntry *list = parse("{\"ab\", {\"c\"}}", rows);
  EXPECT_EQ(rows->size, 2);
  EXPECT_EQ(dump(list, T_CHAR), "0={0=97 1=98 2=0} 1={0=99 1=0}");
  free_clist(list);

  // A string starts the first member of an elided structure, not a copy of
  // the whole structure.
  type_desc *named = record(T_STRUCT, {{"s", array(type(T_CHAR), 3)}, {"n", type(T_INT)}});
  list = parse("{\"ab\", 1, \"cd\", 2}", array(named, 2));
  EXPECT_EQ(dump(list), "0={0={0=97 1=98 2=0} 1=1} 1={0={0=99 1=100 2=0} 1=2}");
  EXPECT_EQ(messages, "");
  free_clist(list);
}

TEST_F(ParseTest, StructuresAndUnions) {
  type_desc *point = record(T_STRUCT, {{"x", type(T_INT)}, {"y", type(T_INT)}});
  // List indexes are member positions, so a, b and p are 0, 1 and 2, and an aggregate member holds
  // a nested list.
  type_desc *outer = record(T_STRUCT, {{"a", array(type(T_INT), 2)}, {"b", type(T_INT)}, {"p", point}});
  // A union's list holds a single entry whose index names the chosen member: after .i = 1, .c = 5
  // just 1=5 remains.
  type_desc *either = record(T_UNION, {{"i", type(T_INT)}, {"c", type(T_CHAR)}});
  struct record_case {
    type_desc *t;
    const char *text;
    const char *expected;
    const char *message;
  };
  // Where a bad designator fails decides what is left. An unknown first member or an array
  // designator on a structure stores nothing, but in .x.y the member x has already been selected,
  // so a zero entry for it stays.
  const record_case cases[] = {
      {point, "{ .y = 2 }", "1=2", ""},
      {point, "{ 1, 2 }", "0=1 1=2", ""},
      {point, "{ .y = 2, .x = 1 }", "0=1 1=2", ""},
      {outer, "{1, .b = 3}", "0={0=1} 1=3", ""},
      {outer, "{1, 2, 3, 4, 5}", "0={0=1 1=2} 1=3 2={0=4 1=5}", ""},
      // The last value opens an elided aggregate right before the `}`.
      {outer, "{1, 2, 3, 4}", "0={0=1 1=2} 1=3 2={0=4}", ""},
      {outer, "{1}", "0={0=1}", ""},
      {outer, "{{1}, 3, {.y = 5}}", "0={0=1} 1=3 2={1=5}", ""},
      {outer, "{.p.y = 7, .a[1] = 8}", "0={1=8} 2={1=7}", ""},
      {either, "{5}", "0=5", ""},
      {either, "{.c = 5}", "1=5", ""},
      {either, "{.i = 1, .c = 5}", "1=5", ""},
      {either, "{1, 2}", "0=1", "} expected"},
      {point, "{ .z = 1 }", "", "<z> no member of struct/union"},
      {point, "{ . = 1 }", "", "struct/union member needs identifier"},
      {point, "{ [0] = 1 }", "", "array designator not in valid range"},
      {point, "{ .x.y = 1 }", "0=0", "<y> no member of struct/union"},
      {point, "{ .x[0] = 1 }", "0=0", "array designator not in valid range"},
  };
  for (const record_case &c : cases) {
    SCOPED_TRACE(c.text);
    diag_reset();
    diag.max_errors = 0;
    // The record types can be shared between rows because none of them contains an open array
    // whose size parsing would fill in.
    InitEntry *list = parse(c.text, c.t);
    EXPECT_EQ(dump(list), c.expected);
    if (*c.message) EXPECT_NE(messages.find(c.message), std::string::npos) << messages;
    else EXPECT_EQ(messages, "");
    free_clist(list);
  }
}

// The initializers after a designator chain go to the next sub-objects of
// the innermost designated aggregate, then outwards.
TEST_F(ParseTest, InitializersContinueAfterTheDesignatedSubobject) {
  type_desc *with_array = record(T_STRUCT, {{"a", array(type(T_INT), 3)}, {"b", type(T_INT)}});
  type_desc *matrix = array(array(type(T_INT), 2), 2);
  type_desc *point = record(T_STRUCT, {{"x", type(T_INT)}, {"y", type(T_INT)}});
  type_desc *nested = record(T_STRUCT, {{"p", point}, {"z", type(T_INT)}});
  type_desc *either = record(T_UNION, {{"i", type(T_INT)}, {"c", type(T_CHAR)}});
  type_desc *with_union = record(T_STRUCT, {{"u", either}, {"z", type(T_INT)}});
  type_desc *inner = record(T_STRUCT, {{"q", array(type(T_INT), 2)}, {"r", type(T_INT)}});
  type_desc *deep = record(T_STRUCT, {{"p", inner}, {"z", type(T_INT)}});
  struct chain_case {
    type_desc *t;
    const char *text;
    const char *expected;
    const char *message;
  };
  // In { .a[2] = 1, 2, 3 } the designator picks the last element of a, so 2 moves outwards to b
  // and 3 has nowhere to go. A union is complete after one member: following .u.i the next value
  // goes to z, not to c. In deep the values climb two levels, from q through r to z.
  const chain_case cases[] = {
      {with_array, "{ .a[1] = 1, 2 }", "0={1=1 2=2}", ""},
      {with_array, "{ .a[1] = 1, 2, 3 }", "0={1=1 2=2} 1=3", ""},
      {with_array, "{ .a[0] = 1, 2, .b = 4 }", "0={0=1 1=2} 1=4", ""},
      {with_array, "{ .a[2] = 1, 2, 3 }", "0={2=1} 1=2", "} expected"},
      {matrix, "{ [0][1] = 5, 6 }", "0={1=5} 1={0=6}", ""},
      {matrix, "{ [0][0] = 5, 6, 7 }", "0={0=5 1=6} 1={0=7}", ""},
      {nested, "{ .p.x = 1, 2, 3 }", "0={0=1 1=2} 1=3", ""},
      {nested, "{ .p.y = 1, 2 }", "0={1=1} 1=2", ""},
      {with_union, "{ .u.i = 1, 2 }", "0={0=1} 1=2", ""},
      {deep, "{ .p.q[0] = 1, 2, 3, 4 }", "0={0={0=1 1=2} 1=3} 1=4", ""},
  };
  for (const chain_case &c : cases) {
    SCOPED_TRACE(c.text);
    diag_reset();
    diag.max_errors = 0;
    InitEntry *list = parse(c.text, c.t);
    EXPECT_EQ(dump(list), c.expected);
    if (*c.message) EXPECT_NE(messages.find(c.message), std::string::npos) << messages;
    else EXPECT_EQ(messages, "");
    free_clist(list);
  }
}

TEST_F(ParseTest, AnonymousMembersAndUnnamedBitFields) {
  type_desc *inner = record(T_STRUCT, {{"u", type(T_INT)}, {"v", type(T_INT)}});
  // The empty name makes the inner structure anonymous, so .v is found through it at path 1, 1. As
  // v is its last member, the following 3 goes on to w, member 2 of the outer structure.
  type_desc *t = record(T_STRUCT, {{"a", type(T_INT)}, {"", inner}, {"w", type(T_INT)}});
  InitEntry *list = parse("{ .v = 2, 3 }", t);
  EXPECT_EQ(dump(list), "1={1=2} 2=3");
  free_clist(list);

  // The unnamed field takes no value but still occupies position 1, so the second initializer is
  // recorded under index 2.
  type_desc *bits = record(T_STRUCT, {{"a", type(T_INT | Q_UNSIGNED), 0, 3},
                                      {"", type(T_INT | Q_UNSIGNED), 3, 2},
                                      {"b", type(T_INT | Q_UNSIGNED), 5, 3}});
  list = parse("{ 1, 2 }", bits);
  EXPECT_EQ(dump(list), "0=1 2=2");
  EXPECT_EQ(messages, "");
  free_clist(list);
}

TEST_F(ParseTest, ScalarsAndAddressConstants) {
  type_desc *i = type(T_INT);
  var_desc *g = var("g", type(T_INT));
  var("n", type(T_INT));
  InitEntry *list = parse("{ -7 }", i);
  EXPECT_EQ(dump(list), "0=-7");
  free_clist(list);

  // An address is no plain number, so the entry carries an expression tree instead. Parsing it
  // also has to mark g as having its address taken.
  list = parse("&g", type(T_NPOINTER, type(T_INT)));
  ASSERT_NE(list, nullptr);
  EXPECT_NE(list->tree, nullptr);
  EXPECT_EQ(list->idx, 0);
  EXPECT_TRUE(g->flags & V_ADDRESS_TAKEN);
  free_clist(list);

  list = parse("n", i);
  EXPECT_NE(messages.find("initializer not a constant"), std::string::npos) << messages;
  // The bad scalar must be reported once, without follow-up errors.
  EXPECT_EQ(diag.error_count, 1);
  free_clist(list);
}

TEST_F(ParseTest, DeeplyBracedScalar) {
  // The outermost brace belongs to the array and the other 19,999 surround its first element. This
  // depth guards against stack use that grows too much with nesting; redundant braces draw no
  // message.
  std::string text = std::string(20000, '{') + "3" + std::string(20000, '}');
  InitEntry *list = parse(text, array(type(T_INT), 2));
  EXPECT_EQ(dump(list), "0=3");
  EXPECT_EQ(messages, "");
  free_clist(list);
}

TEST_F(ParseTest, RuntimeElementsOfAutomaticObjects) {
  var("x", type(T_INT), SC_AUTO);
  // The third argument admits values known at run time. A lone scalar is then marked by the
  // special index INIT_RUNTIME, whereas elements of an aggregate keep their real index and show up
  // as "tree".
  InitEntry *list = parse("x", type(T_INT), true);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->idx, INIT_RUNTIME);
  free_clist(list);

  list = parse("{x, 1, x}", array(type(T_INT), 10), true);
  EXPECT_EQ(dump(list), "0=tree 1=1 2=tree");
  // Two elements of 2 bytes are filled at run time and one is constant. The seven elements without
  // an initializer count in neither group, and the x parsed before adds nothing.
  EXPECT_EQ(init_stats.runtime_count, 2);
  EXPECT_EQ(init_stats.runtime_size, 4);
  EXPECT_EQ(init_stats.constant_count, 1);
  EXPECT_EQ(init_stats.constant_size, 2);
  free_clist(list);
}

TEST_F(ParseTest, WholeStructureCopies) {
  type_desc *point = record(T_STRUCT, {{"x", type(T_INT)}, {"y", type(T_INT)}});
  type_desc *pair = record(T_STRUCT, {{"p", point}, {"q", point}});
  var("sv", point, SC_AUTO);
  var("x", type(T_INT), SC_AUTO);
  InitEntry *list = parse("sv", point, true);
  ASSERT_NE(list, nullptr);
  // A whole-object copy has one entry with this special index and the source expression as its
  // tree, in place of entries for the members.
  EXPECT_EQ(list->idx, INIT_WHOLE_OBJECT);
  EXPECT_NE(list->tree, nullptr);
  free_clist(list);

  // A struct member takes a whole copy, or its first scalar without braces.
  list = parse("{sv, x, 2}", pair, true);
  // The -2 is the index of the whole copy of sv into p. The scalar x can't initialize q as a
  // whole, so it opens q without braces and 2 follows as its second member.
  EXPECT_EQ(dump(list), "0={-2=tree} 1={0=tree 1=2}");
  free_clist(list);

  // The same text is an error once run-time values are not admitted.
  list = parse("sv", point, false);
  EXPECT_NE(messages.find("initializer not a constant"), std::string::npos) << messages;
  free_clist(list);
}

TEST_F(ParseTest, FlexibleArrayMemberCannotBeInitialized) {
  type_desc *t = record(T_STRUCT, {{"n", type(T_INT)}, {"d", array(type(T_INT), 0)}});
  InitEntry *list = parse("{1, {2, 3}}", t);
  // The entry for n survives; the braced list meant for d leaves no entry.
  EXPECT_EQ(dump(list), "0=1");
  EXPECT_NE(messages.find("initialization of flexible array member"), std::string::npos) << messages;
  free_clist(list);
}

TEST_F(ParseTest, DesignatorsNeedC99) {
  // A list without designators must parse alike with C99 mode off, including the size taken by the
  // open array.
  c99_mode = false;
  InitEntry *list = parse("{1, 2}", array(type(T_INT), 0));
  EXPECT_EQ(dump(list), "0=1 1=2");
  free_clist(list);
  // The mode is global and has to be restored for later tests. EXPECT failures don't leave the
  // function, so this line is reached even then.
  c99_mode = true;
}

TEST_F(ParseTest, VariableLengthArrayIsNotInitialized) {
  type_desc *t = array(type(T_INT), 0);
  var_desc *count = var("count", type(T_INT), SC_AUTO);
  // A size expression makes the array variable-length, although its size of 0 would otherwise mean
  // an open array.
  t->dsize = count;
  InitEntry *list = parse("{1, 2}", t, true);
  // No list is built at all, so there is nothing to free.
  EXPECT_EQ(list, nullptr);
  EXPECT_NE(messages.find("initialization of variable-length array"), std::string::npos) << messages;
}

using ParseDeathTest = InitTest;

// These messages end the run.
TEST_F(ParseDeathTest, FatalInitializerMessages) {
  // In this style the child process runs the test binary again from the start instead of
  // continuing from a fork.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  struct fatal_case {
    const char *text;
    int code;
    const char *message;
  };
  const fatal_case cases[] = {
      {"{}", T_ARRAY, "empty initializer"},
      {"{1}", T_FUNCTION, "function initialized"},
      {"{1}", T_STRUCT, "initialization of incomplete struct"},
      {"{1}", T_UNION, "initialization of incomplete union"},
  };
  for (const fatal_case &c : cases) {
    // The array is a complete type so that just the empty braces are at fault; the others are bare
    // type codes, which leaves the structure and union without members.
    type_desc *t = c.code == T_ARRAY ? array(type(T_INT), 3) : type(c.code);
    // The parse happens in the child process, which must exit with status 1 and print the message
    // to stderr.
    EXPECT_EXIT(parse(c.text, t, false, false), testing::ExitedWithCode(1), c.message);
  }
}

}  // namespace
