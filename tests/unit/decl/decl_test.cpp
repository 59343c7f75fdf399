// Declarations parsed from source text: the types built by specifiers and
// declarators, struct layout and bit-field units, enumeration values,
// parameter lists, redeclaration merging, and the messages of bad forms.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "frontend/declaration.h"
#include "frontend/declaration_init.h"
#include "frontend/declaration_symbols.h"
#include "frontend/parse_expr.h"
#include "frontend/type_expr.h"
#include "frontend/token_stream.h"
#include "machines/target.h"
#include "main/diag.h"
#include "main/function_info.h"
#include "main/pragma.h"
#include "main/settings.h"
#include "preprocessor/preprocessor.h"
#include "supp/initlist.h"
#include "supp/types.h"

#include "../common/front_end_test.h"

namespace {

// Fixture that runs the real preprocessor, token stream and declaration parser over a short source
// text. A test sets the language modes, calls parse, compares the messages it returns, and then
// looks up the declared names with var and type_of. Symbols stay alive until TearDown or the next
// SetUp, so pointers from a lookup must not be used beyond that.
class Decl : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { start_front_end_suite(); }

  // Tests with a table call SetUp and TearDown themselves for every row, on top of the calls by
  // the test framework. Both must therefore stand being run twice in a row.
  void SetUp() override {
    diag_reset();
    make_c99_messages_mandatory();
    diag.max_errors = 0;
    reset_symbols();
    // The symbol and initializer code reaches expression parsing, typing and freeing through these
    // hooks. They have to be in place before parse, because array dimensions, enumerator values
    // and initializers all need them.
    symbol_hook.free_clist = free_clist;
    init_hooks.parse = assignment_expression;
    init_hooks.type_tree = typing_type_tree;
    init_hooks.check_assignment = typing_check_assignment;
    init_hooks.constant_value = typing_constant_value;
    init_hooks.address_constant = typing_address_constant;
    init_hooks.type_of = typing_type_of;
    init_hooks.free_tree = free_expression;
    pragma_state_reset();
    // Default modes for a test. One that wants another mode has to assign it after SetUp and
    // before parse.
    c99_mode = true;
    c11_mode = false;
    opencl_mode = false;
    unsigned_char = false;
  }

  void TearDown() override {
    reset_symbols();
    diag_reset();
  }

  // Parses `source` as a translation unit (file scope stays open so that the
  // declarations can be inspected) and returns the messages.
  static std::string parse(const std::string &source) {
    ::testing::internal::CaptureStderr();
    // The mode is read here, at the start of the unit, so changing c99_mode after parse has begun
    // would not change the feature set handed to the preprocessor.
    pp_start_unit_text(source.data(), source.size(), "t.c", c99_mode ? C99_FEATURES : C89_FEATURES);
    token_stream_start_unit(nullptr, "t.c", nullptr, nullptr);
    set_pragma_handler(handle_pragma);
    // Loads the first token, because the parser decides by looking at the current one.
    next_token();
    enter_file_scope();
    parse_external_declarations();
    pp_release_unit();
    return ::testing::internal::GetCapturedStderr();
  }

  // A missing name is recorded as a failure but does not stop the test, so the result can still be
  // null.
  static var_desc *var(const char *name) {
    var_desc *v = find_var(name, 0);
    EXPECT_NE(v, nullptr) << name;
    return v;
  }

  // Passes a missing variable on as null instead of reading through it. Tests that go on to
  // dereference the result should assert on it first where the name may be absent.
  static const type_desc *type_of(const char *name) {
    var_desc *v = var(name);
    return v ? v->vtyp : nullptr;
  }

  // The messages without the echoed source lines.
  static std::string headers(const std::string &messages) { return message_headers(messages); }
};

// ---- specifiers ------------------------------------------------------------------

TEST_F(Decl, SpecifierCombinationsGiveTheirTypeWords) {
  // The order of the words must not matter: `double long` and `int long` give the same codes as
  // the usual spelling. Qualifiers are extra bits on top of the type code, and _Bool is an
  // unsigned char with a bit of its own.
  struct {
    const char *decl;
    int typf;
  } cases[] = {
      {"long long a;", T_LLONG},
      {"unsigned long long a;", T_LLONG | Q_UNSIGNED},
      {"double long a;", T_LDOUBLE},
      {"short int a;", T_SHORT},
      {"int long a;", T_LONG},
      {"unsigned a;", T_INT | Q_UNSIGNED},
      {"signed char a;", T_CHAR | Q_SIGNED},
      {"_Bool a;", T_CHAR | Q_UNSIGNED | Q_BOOL},
      {"const volatile int a;", T_INT | Q_CONST | Q_VOLATILE},
      {"char *restrict a;", T_NPOINTER | Q_RESTRICT},
  };
  for (const auto &c : cases) {
    // Every row redeclares `a`, so each needs an empty symbol table; otherwise redeclaration
    // messages would follow.
    SetUp();
    std::string messages = parse(c.decl);
    const type_desc *t = type_of("a");
    ASSERT_NE(t, nullptr) << c.decl;
    // Pointer kinds are the target's choice.
    int compared = t->flags;
    // Replaces whichever pointer code was chosen by T_NPOINTER and leaves the bits outside
    // TYPE_MASK alone, so the restrict qualifier is still compared.
    if (is_pointer_code(type_code_of(t->flags))) compared = (t->flags & ~TYPE_MASK) | T_NPOINTER;
    EXPECT_EQ(compared, c.typf) << c.decl << " " << messages;
    TearDown();
  }
}

TEST_F(Decl, LongFloatIsDoubleWithWarningAndLongLongNeedsC99) {
  EXPECT_EQ(headers(parse("long float f;")),
            "warning 203 in line 1 of \"t.c\": long float is no longer valid\n");
  EXPECT_EQ(type_code_of(type_of("f")->flags), T_DOUBLE);
  TearDown();
  SetUp();
  // This has to follow SetUp, which turns c99_mode on again. Without C99 the second `long` draws
  // the warning and the type stays a plain long.
  c99_mode = false;
  EXPECT_EQ(headers(parse("long long x;")), "warning 48 in line 1 of \"t.c\": illegal type-specifier\n");
  EXPECT_EQ(type_code_of(type_of("x")->flags), T_LONG);
}

// The option adds the unsigned bit to a bare char, while an explicit `signed` keeps it off.
TEST_F(Decl, UnsignedCharOptionAppliesOnlyWithoutSigned) {
  unsigned_char = true;
  parse("char a; signed char b;");
  EXPECT_TRUE(type_of("a")->flags & Q_UNSIGNED);
  EXPECT_FALSE(type_of("b")->flags & Q_UNSIGNED);
}

TEST_F(Decl, TypedefNamesGiveTheirTypeAndCanBeRedeclaredInside) {
  // In `f(U U)` the first U is still the typedef and the second is the parameter's own name, so
  // the parser must stop treating U as a type name once it has a type.
  parse("typedef unsigned short U; U a; typedef U *PU; PU p; void f(U U);");
  EXPECT_EQ(type_of("a")->flags, T_SHORT | Q_UNSIGNED);
  const type_desc *p = type_of("p");
  ASSERT_TRUE(is_pointer_code(type_code_of(p->flags)));
  EXPECT_EQ(p->next->flags, T_SHORT | Q_UNSIGNED);
  const type_desc *f = type_of("f");
  ASSERT_EQ(type_code_of(f->flags), T_FUNCTION);
  // One parameter plus the void entry that closes a prototype.
  ASSERT_EQ(f->exact->count, 2);
  EXPECT_STREQ(f->exact->members[0].identifier, "U");
}

// Each __attr text comes after a semicolon; adjacent literals are one text.
TEST_F(Decl, AttributeStringsAreJoinedWithSemicolons) {
  // The texts from __attr and __readsmem collect on the function's type and the one from __vattr
  // on the variable, so the two strings are checked separately.
  std::string m = parse("__attr(\"a\") __attr(\"b\" \"c\") __vattr(\"entry\") __readsmem(int) int f(void);");
  EXPECT_EQ(m, "");
  var_desc *f = var("f");
  ASSERT_NE(f->vtyp->attr, nullptr);
  EXPECT_STREQ(f->vtyp->attr, ";a;bc;readmem(3)");
  EXPECT_STREQ(f->vattr, ";entry");
}

TEST_F(Decl, TargetAttributesSetTheirBits) {
  // Different attributes combine as bits in tattr. Repeating one gives a warning and leaves its
  // bit set once, so h still ends up with 1.
  std::string m = headers(parse("__zpage __nocpr int z; __interrupt __interrupt void h(void);"));
  EXPECT_EQ(var("z")->tattr, 2 | 4);
  EXPECT_EQ(var("h")->tattr, 1);
  EXPECT_EQ(m, "warning 227 in line 1 of \"t.c\": multiple specification of attribute \"__interrupt\"\n");
}

TEST_F(Decl, OpenclVectorNames) {
  opencl_mode = true;
  parse("float4 v; uint2 u; char16 c;");
  // The vector code is the base plus the element count less one: float4 is base + 3, uint2 is base
  // + 1 and char16 is base + 15. The unsigned bit is added separately.
  EXPECT_EQ(type_of("v")->flags, VEC_FLOAT_BASE + 3);
  EXPECT_EQ(type_of("u")->flags, (VEC_INT_BASE + 1) | Q_UNSIGNED);
  EXPECT_EQ(type_of("c")->flags, VEC_CHAR_BASE + 15);
}

// ---- declarators -----------------------------------------------------------------

TEST_F(Decl, DeclaratorsNestFromTheNameOutwards) {
  parse("int (*(*f)(int))[10]; char (*(*x[3])(void))[5];");
  // Each step along next moves one layer from the name towards the base type, in the order in
  // which the declaration is read aloud.
  const type_desc *f = type_of("f");  // pointer to function returning pointer to array of int
  ASSERT_TRUE(is_pointer_code(type_code_of(f->flags)));
  ASSERT_EQ(type_code_of(f->next->flags), T_FUNCTION);
  ASSERT_TRUE(is_pointer_code(type_code_of(f->next->next->flags)));
  ASSERT_EQ(type_code_of(f->next->next->next->flags), T_ARRAY);
  EXPECT_EQ(f->next->next->next->size, 10);
  const type_desc *x = type_of("x");  // array of pointers to functions returning pointer to array of char
  ASSERT_EQ(type_code_of(x->flags), T_ARRAY);
  EXPECT_EQ(x->size, 3);
  EXPECT_EQ(type_code_of(x->next->next->flags), T_FUNCTION);
  // The chain from x is array, pointer, function, pointer, array, so the dimension 5 sits four
  // steps in.
  EXPECT_EQ(x->next->next->next->next->size, 5);
}

TEST_F(Decl, ThousandsOfParenthesesAreNoProblem) {
  // With 5000 levels, a nesting limit or costly recursion per parenthesis would show up here. The
  // star inside the innermost pair must still take effect.
  std::string source = "int " + std::string(5000, '(') + "*p" + std::string(5000, ')') + ";";
  EXPECT_EQ(parse(source), "");
  EXPECT_TRUE(is_pointer_code(type_code_of(type_of("p")->flags)));
}

TEST_F(Decl, PrototypesEndWithVoidUnlessVariadic) {
  parse("int g(int, ...); int k(void); int old(); int two(int a, char *b); int named(void v);");
  // The count includes the closing void, and its absence is what marks a variadic function: g has
  // just its int, k just the void, and two has a, b and the void, making 3. A count of 0, as for
  // old, means that no prototype was given.
  EXPECT_EQ(type_of("g")->exact->count, 1);
  EXPECT_EQ(type_of("k")->exact->count, 1);
  EXPECT_EQ(type_of("named")->exact->count, 1);  // a void parameter holds nothing
  EXPECT_EQ(type_code_of(type_of("k")->exact->members[0].type->flags), T_VOID);
  EXPECT_EQ(type_of("old")->exact->count, 0);
  const struct_desc *two = type_of("two")->exact;
  ASSERT_EQ(two->count, 3);
  EXPECT_STREQ(two->members[1].identifier, "b");
  EXPECT_EQ(type_code_of(two->members[2].type->flags), T_VOID);
}

TEST_F(Decl, ParameterArraysAndFunctionsBecomePointers) {
  // The dimension of v is the parameter n declared just before it, so parameters must be visible
  // to the ones that follow. The dimension is dropped along with the array when v becomes a
  // pointer.
  parse("void f(int a[10], int g(void), int n, int v[n]);");
  const struct_desc *p = type_of("f")->exact;
  EXPECT_TRUE(is_pointer_code(type_code_of(p->members[0].type->flags)));
  EXPECT_EQ(type_code_of(p->members[0].type->next->flags), T_INT);
  EXPECT_TRUE(is_pointer_code(type_code_of(p->members[1].type->flags)));
  EXPECT_EQ(type_code_of(p->members[1].type->next->flags), T_FUNCTION);
  EXPECT_TRUE(is_pointer_code(type_code_of(p->members[3].type->flags)));
}

TEST_F(Decl, OldStyleIdentifierListsAreKeptForTheDefinition) {
  parse("int f(a, b);");
  // An identifier list carries no types, so the function type looks like that of `int f()` with
  // count 0. The names are kept aside in last_parameters, with null types until declarations
  // supply them.
  EXPECT_TRUE(last_parameters_old_style());
  ASSERT_EQ(last_parameter_count(), 2);
  EXPECT_STREQ(last_parameters()[1].name, "b");
  EXPECT_EQ(last_parameters()[1].type, nullptr);
  EXPECT_EQ(type_of("f")->exact->count, 0);
}

TEST_F(Decl, ParametersOfTheDeclaredFunctionNotOfItsReturnType) {
  // The list `(double d)` belongs to the function that the result points to and is parsed after
  // pick's own list, so it must not overwrite the saved one. This count has no closing void in it:
  // which and c make 2.
  parse("int (*pick(int which, char c))(double d);");
  ASSERT_EQ(last_parameter_count(), 2);
  EXPECT_STREQ(last_parameters()[0].name, "which");
  EXPECT_FALSE(last_parameters_old_style());
}

// ---- structs and unions -------------------------------------------------------------

TEST_F(Decl, BitFieldsShareUnitsOfTheirType) {
  // Units are 16 bits here. a and b take bits 0 to 8; c needs 10 more, and 19 is over 16, so it
  // opens a second unit at byte 2. The unnamed zero-width field makes d open a third at byte 4,
  // and e follows at byte 6, for a size of 7. The unnamed field is not counted as a member.
  parse("struct b { unsigned a:3, b:6; unsigned c:10; unsigned :0; unsigned d:1; char e; } v;");
  const struct_desc *sd = type_of("v")->exact;
  ASSERT_EQ(sd->count, 5);
  EXPECT_EQ(sd->members[0].bit_offset, 0);
  EXPECT_EQ(sd->members[1].bit_offset, 3);
  EXPECT_EQ(sd->members[1].bit_width, 6);
  EXPECT_EQ(sd->members[2].bit_offset, 0);  // 9 + 10 bits do not fit into 16
  EXPECT_EQ(sd->members[3].bit_offset, 0);  // the zero-width field closed the unit
  // An offset of -1 marks an ordinary member, since 0 is a valid position for a bit-field.
  EXPECT_EQ(sd->members[4].bit_offset, -1);
  EXPECT_EQ(member_offset(type_of("v"), "c"), 2);
  EXPECT_EQ(member_offset(type_of("v"), "d"), 4);
  EXPECT_EQ(member_offset(type_of("v"), "e"), 6);
  EXPECT_EQ(type_size(type_of("v")), 7);
}

TEST_F(Decl, BitFieldErrorsRepairTheWidth) {
  // Each member has a different problem: the base type char, a width that is no constant, 17 bits
  // in a 16-bit int, and a zero width on a field that has a name. All four members are kept so
  // that later uses of their names still resolve.
  std::string m = headers(parse("extern int n; struct s { char c:3; int w:n; int big:17; int named:0; } v;"));
  EXPECT_EQ(m,
            "warning 51 in line 1 of \"t.c\": bitfield type non-portable\n"
            "warning 52 in line 1 of \"t.c\": bitfield width must be constant integer\n"
            "error 332 in line 1 of \"t.c\": illegal bitfield size\n"
            "error 332 in line 1 of \"t.c\": illegal bitfield size\n");
  const struct_desc *sd = type_of("v")->exact;
  ASSERT_EQ(sd->count, 4);
  // The two fields with an illegal size go on with a width of 1.
  EXPECT_EQ(sd->members[2].bit_width, 1);
  EXPECT_EQ(sd->members[3].bit_width, 1);
}

TEST_F(Decl, StructMembersTakeTheAlignmentOfTheirType) {
  parse("struct s { char c; long l; } a;");
  EXPECT_EQ(member_offset(type_of("a"), "l"), 1);  // alignment 1 everywhere on this target
  EXPECT_EQ(type_size(type_of("a")), 5);
  const type_desc *a = type_of("a");
  EXPECT_EQ(a->exact->members[1].align, 1);
}

// This target aligns nothing; with 2-byte ints the layout pads and warns.
TEST_F(Decl, PaddingAndNaturalAlignmentWarnings) {
  // align is a global table, so the changed entry is restored by the destructor when the test is
  // left, and the other tests see the usual value.
  struct int_alignment {
    int64_t saved = align[T_INT];
    int_alignment() { align[T_INT] = 2; }
    ~int_alignment() { align[T_INT] = saved; }
  } aligned_ints;
  warn_handler("=306");
  warn_handler("=307");
  // In s the int moves from offset 1 to 2, which leaves one padding byte behind c and a size of 4.
  // In t the char array may start at offset 1 without padding, yet it draws the second warning.
  EXPECT_EQ(headers(parse("struct s { char c; int i; } v; struct t { char a; char b[2]; } w;")),
            "warning 306 in line 1 of \"t.c\": padding bytes behind member <c>\n"
            "warning 307 in line 1 of \"t.c\": member <b> does not have natural alignment\n");
  EXPECT_EQ(member_offset(type_of("v"), "i"), 2);
  EXPECT_EQ(type_size(type_of("v")), 4);
  EXPECT_EQ(member_offset(type_of("w"), "b"), 1);
}

// A body for the tag whose body is being read is a new declaration, not the
// completion of the open one (which would make the type contain itself).
TEST_F(Decl, ATagDefinedInsideItsOwnBodyIsARedefinition) {
  // The last line is the counterpart without a message: a different tag defined inside a body is
  // complete as soon as its own brace closes, so y can use it at once.
  EXPECT_EQ(headers(parse("struct s { struct s { int a; } inner; int c; } outer;\n"
                          "union u { union u { int a; } b; };\n"
                          "enum e { A = sizeof(enum e { B }) };\n"
                          "struct ok { struct other { int a; } x; struct other y; } fine;\n")),
            "error 13 in line 1 of \"t.c\": redeclaration of struct <s>\n"
            "error 13 in line 2 of \"t.c\": redeclaration of struct <u>\n"
            "error 13 in line 3 of \"t.c\": redeclaration of struct <e>\n");
  const type_desc *outer = type_of("outer");
  const type_desc *inner = outer->exact->members[0].type;
  // If both shared one descriptor, the struct would contain itself and its size could not be
  // worked out. As separate types, inner has 2 bytes, and outer has those 2 plus 2 for c.
  EXPECT_NE(inner->exact, outer->exact);
  EXPECT_EQ(type_size(inner), 2);
  EXPECT_EQ(type_size(outer), 4);
  EXPECT_EQ(type_size(type_of("fine")), 4);
}

TEST_F(Decl, ForwardTagsAreCompletedInPlace) {
  EXPECT_EQ(parse("struct s; struct s *p; struct s { int a, b; }; struct s v;"), "");
  // p was declared while the struct was still incomplete. Completion fills in the descriptor p
  // already refers to, so the size is known through the old pointer as well.
  EXPECT_EQ(type_of("p")->next->exact, type_of("v")->exact);
  EXPECT_EQ(type_size(type_of("p")->next), 4);
}

TEST_F(Decl, FlexibleArrayMemberOnlyAtTheEnd) {
  EXPECT_EQ(parse("struct f { int n; char d[]; } a;"), "");
  // The open array adds nothing to the size; the 2 bytes are those of n.
  EXPECT_EQ(type_size(type_of("a")), 2);
  TearDown();
  SetUp();
  EXPECT_EQ(headers(parse("struct g { int n; char d[]; int late; };")),
            "error 231 in line 1 of \"t.c\": member after flexible array member\n");
  TearDown();
  SetUp();
  // Without C99 the same form is not special: `d[]` counts as a member of incomplete type.
  c99_mode = false;
  EXPECT_EQ(headers(parse("struct h { int n; char d[]; };")),
            "error 14 in line 1 of \"t.c\": incomplete type (d) in struct\n");
}

TEST_F(Decl, AnonymousMembersNeedC11AndClashWithOuterNames) {
  c11_mode = true;
  EXPECT_EQ(parse("struct o { int a; union { int b; float c; }; } v;"), "");
  // Members of the unnamed union are found directly through v, with their offset counted from the
  // start of the outer struct: 2 for the int a, plus 0 within the union.
  EXPECT_EQ(member_offset(type_of("v"), "c"), 2);
  TearDown();
  SetUp();
  // SetUp switched C11 off again, so the second half has to ask for it once more.
  c11_mode = true;
  EXPECT_EQ(headers(parse("struct p { int a; struct { int a; }; };")),
            "error 16 in line 1 of \"t.c\": redeclaration of struct/union member <a>\n");
}

TEST_F(Decl, TagMessages) {
  // The row with `int;` expects two messages, because the nameless member is dropped and leaves
  // the struct empty.
  struct {
    const char *source, *messages;
  } cases[] = {
      {"struct s { int a; }; struct s { int b; };", "error 13 in line 1 of \"t.c\": redeclaration of struct <s>\n"},
      {"struct s { int a; }; union s *u;", "warning 230 in line 1 of \"t.c\": tag \"s\" used for wrong type\n"},
      {"struct e { };", "warning 55 in line 1 of \"t.c\": struct/union has no members\n"},
      {"struct m { int m; char m; };", "error 16 in line 1 of \"t.c\": redeclaration of struct/union member <m>\n"},
      {"struct fn { int f(void); };", "error 15 in line 1 of \"t.c\": function (f) in struct/union\n"},
      {"struct i { struct nowhere x; };", "error 14 in line 1 of \"t.c\": incomplete type (x) in struct\n"},
      {"struct n { int; };",
       "warning 53 in line 1 of \"t.c\": struct/union member needs identifier\n"
       "warning 55 in line 1 of \"t.c\": struct/union has no members\n"},
  };
  for (const auto &c : cases) {
    SetUp();
    EXPECT_EQ(headers(parse(c.source)), c.messages) << c.source;
    TearDown();
  }
}

// ---- enumerations --------------------------------------------------------------------

TEST_F(Decl, EnumeratorsCountOnFromTheLastValue) {
  // A starts at 0, B sets 5 and C counts on to 6. The comma behind the last enumerator is accepted
  // without a message.
  EXPECT_EQ(parse("enum e { A, B = 5, C, }; enum e x;"), "");
  const int64_t expected[] = {0, 5, 6};
  const char *names[] = {"A", "B", "C"};
  for (int i = 0; i < 3; ++i) {
    var_desc *v = var(names[i]);
    // An enumerator is stored as a variable of const enum type whose value sits in its initializer
    // list, so a null clist would mean that the value is missing.
    ASSERT_NE(v->clist, nullptr);
    EXPECT_EQ(v->clist->val.vint, expected[i]) << names[i];
    EXPECT_EQ(v->vtyp->flags, T_ENUM | Q_CONST);
  }
  EXPECT_EQ(type_code_of(type_of("x")->flags), T_ENUM);
  TearDown();
  SetUp();
  EXPECT_EQ(headers(parse("enum { A, A };")), "error 17 in line 1 of \"t.c\": redeclaration of <A>\n");
}

// ---- declarations and redeclarations --------------------------------------------------------

TEST_F(Decl, CompatibleRedeclarationsMerge) {
  // Each pair adds knowledge to the first declaration instead of replacing it: the open array gets
  // its dimension, and the empty parameter list gets a prototype with a count of 3 (int, char
  // pointer, closing void). A later declaration that is not static leaves s and g static.
  EXPECT_EQ(parse("extern int a[]; int a[4]; int f(); int f(int, char *); static int s; extern int s;"
                  "static int g(void); int g(void);"),
            "");
  EXPECT_EQ(type_of("a")->size, 4);
  EXPECT_EQ(type_of("f")->exact->count, 3);
  EXPECT_EQ(var("s")->storage_class, SC_STATIC);
  EXPECT_EQ(var("g")->storage_class, SC_STATIC);
}

TEST_F(Decl, RedeclarationMessages) {
  // Order matters for linkage: static followed by extern merges silently in the test above, while
  // extern followed by static is an error here. The `__interrupt` row shows that leaving out an
  // attribute the second time also counts as a difference.
  struct {
    const char *source, *messages;
  } cases[] = {
      {"typedef int T; typedef int T;", "warning 226 in line 1 of \"t.c\": redeclaration of typedef <T>\n"},
      {"int v; double v;", "warning 68 in line 1 of \"t.c\": redeclaration of var <v> with new type\n"},
      {"int q(int); int q(long);", "warning 68 in line 1 of \"t.c\": redeclaration of var <q> with new type\n"},
      {"extern int s; static int s;",
       "error 28 in line 1 of \"t.c\": redeclaration of var <s> with new storage-class\n"},
      {"__vattr(\"a\") int f(void); __vattr(\"b\") int f(void);",
       "warning 370 in line 1 of \"t.c\": possible redeclaration of var <f> with different attributes <;a> and <;b>\n"},
      {"__interrupt void h(void); void h(void);",
       "warning 228 in line 1 of \"t.c\": redeclaration of var \"h\" with differing setting of attribute "
       "\"__interrupt\"\n"},
  };
  for (const auto &c : cases) {
    SetUp();
    EXPECT_EQ(headers(parse(c.source)), c.messages) << c.source;
    TearDown();
  }
}

TEST_F(Decl, FileScopeStorageClassRules) {
  struct {
    const char *source, *messages;
  } cases[] = {
      {"register int x;", "warning 66 in line 1 of \"t.c\": invalid storage-class\n"},
      {"x;", "warning 67 in line 1 of \"t.c\": type defaults to int\n"},
      {"static;", "error 36 in line 1 of \"t.c\": declarator expected\n"},
      {"int;", "error 36 in line 1 of \"t.c\": declarator expected\n"},
      {"inline int i;", "error 301 in line 1 of \"t.c\": <inline> only allowed in function declarations\n"},
      {"const int c;", "warning 119 in line 1 of \"t.c\": const var <c> not initialized\n"},
      {"extern const int c;", ""},
      {"; int a;", "warning 369 in line 1 of \"t.c\": declaration expected\n"},
      {"int a int b;", "warning 54 in line 1 of \"t.c\": ; expected\n"},
  };
  for (const auto &c : cases) {
    SetUp();
    EXPECT_EQ(headers(parse(c.source)), c.messages) << c.source;
    TearDown();
  }
  // Besides the message, the recovery is checked: the rejected `register` becomes extern, and a
  // name without a type becomes an int, so both can be used afterwards.
  SetUp();
  parse("register int x; y;");
  EXPECT_EQ(var("x")->storage_class, SC_EXTERN);
  EXPECT_EQ(type_code_of(type_of("y")->flags), T_INT);
}

TEST_F(Decl, PrototypeMessages) {
  struct {
    const char *source, *messages;
  } cases[] = {
      {"int a[0];", "warning 61 in line 1 of \"t.c\": array of size <=0 (set to 1)\n"},
      {"int f(void)[3];", "error 25 in line 1 of \"t.c\": functions may not return arrays or functions\n"},
      {"int f(void, int);", "error 22 in line 1 of \"t.c\": void not the only function argument\n"},
      {"int f(int a, void b);", "error 22 in line 1 of \"t.c\": void not the only function argument\n"},
      {"int f(static int a);", "error 21 in line 1 of \"t.c\": invalid storage-class in prototype\n"},
      {"int f(a, int b);", "warning 63 in line 1 of \"t.c\": mixed identifier- and parameter-type-list\n"},
      {"int f(int a int b);", "warning 57 in line 1 of \"t.c\": , expected\n"},
      {"int h(a, ...);", "warning 221 in line 1 of \"t.c\": '...' only allowed with prototypes\n"},
      {"int r(__reg(\"nosuch\") int a);", "warning 220 in line 1 of \"t.c\": unknown register \"nosuch\"\n"},
  };
  for (const auto &c : cases) {
    SetUp();
    // The whole message text is compared, so a row also fails if the parser reports further errors
    // after recovering from the first.
    EXPECT_EQ(headers(parse(c.source)), c.messages) << c.source;
    TearDown();
  }
}

// Cross-module mode hides the externals of earlier units, except those that
// the new unit declares again.
TEST_F(Decl, ALaterUnitSeesTheExternalsItDeclaresAgain) {
  // The switch must be on before the first unit ends, because it decides whether close_all_blocks
  // keeps the file-scope names.
  cross_module = true;
  EXPECT_EQ(parse("int x; int y;"), "");
  var_desc *x = var("x");
  close_all_blocks();  // the unit's end: cross-module mode keeps its names
  mark_externals_from_earlier_unit();
  EXPECT_EQ(parse("extern int x;"), "");
  // The lookup must give the very same object as in the first unit, not a fresh one with the same
  // name; y was not declared again and stays hidden.
  EXPECT_EQ(find_var("x", 0), x);
  EXPECT_EQ(find_var("y", 0), nullptr);
  // SetUp does not assign this switch, so it is turned off here for the tests that follow.
  cross_module = false;
}

TEST_F(Decl, FunctionBodiesAreSkippedWithAnError) {
  // The body has a nested block, so skipping must match braces instead of stopping at the first
  // `}`. Only then is `after` read as a declaration.
  std::string m = headers(parse("int f(void) { int a; { a; } } int after;"));
  EXPECT_EQ(m, "error in line 1 of \"t.c\": function definitions are not supported yet (body of <f> skipped)\n");
  EXPECT_EQ(diag.error_count, 1);
  // The lookup is itself the check, as var reports a failure when the name is missing.
  var("after");
}

TEST_F(Decl, FunctionDefinitionHookGetsTheBody) {
  // Static storage lets the lambda use the variable without a capture.
  static var_desc *seen = nullptr;
  function_definition_hook = [](var_desc *f, type_desc *) {
    seen = f;
    // The hook is responsible for consuming the body; the parser carries on from wherever it
    // leaves the token stream.
    decl_detail::skip_braces(true);
  };
  // The declarations between the parameter list and the brace belong to the old-style definition
  // and must be read before the hook is called.
  EXPECT_EQ(parse("int f(a) int a; { }"), "");
  // The hook is global and Decl's SetUp and TearDown leave it alone; left installed, it would keep
  // later tests from seeing the skipped-body error.
  function_definition_hook = nullptr;
  EXPECT_EQ(seen, var("f"));
}

// ---- block scope (through a stand-in for the function-definition code) -------------

int block_context = DECL_BLOCK;
// What the body's variable `probe` was (it is freed with its block).
bool probe_seen = false;
// Copied out of the variable while its block is still open, because the tests run their checks
// after parse has returned.
int probe_storage_class = 0;
bool probe_has_run_time_size = false;
// The storage class that `probe` names after each declaration and after each
// inner block ("}" marks the end of one), e.g. "auto extern } auto".
std::string probe_trace;

// Records which `probe` an ordinary lookup finds at this point, so the trace shows hiding and
// reappearing and not merely what was declared. A word is added even when nothing is found, which
// keeps the trace in step with the source.
void trace_probe() {
  if (!probe_trace.empty()) probe_trace += ' ';
  var_desc *v = find_var("probe", 0);
  const char *word = !v                               ? "none"
                     : v->storage_class == SC_EXTERN ? "extern"
                     : v->storage_class == SC_STATIC ? "static"
                     : v->storage_class == SC_AUTO   ? "auto"
                                                     : "other";
  probe_trace += word;
}

// Reads a block of declarations and nested blocks, from its `{` up to its `}`.
void declaration_block() {
  using namespace decl_detail;
  // The scope is opened while the `{` is still the current token. The matching `}` is left as the
  // current token on return, for the caller to consume, which is why the recursive call below is
  // followed by an advance.
  enter_block();
  advance();  // `{`
  // The test for the end of input stops the loop when a closing brace is missing.
  while (!end_of_input && !at_kind(tok_rbrace)) {
    if (at_kind(tok_lbrace)) {
      declaration_block();
      advance();  // `}`
      // The mark goes in before the next trace_probe call, so the word behind a `}` is what the
      // name means once the inner block has closed.
      probe_trace += " }";
    } else {
      declaration(block_context);
    }
    trace_probe();
  }
  // At nesting 1 this is the outermost block of the body, so inner blocks do not overwrite the
  // result. It has to run before leave_block, which frees the block's variables. A non-null dsize
  // tells an array sized at run time from one with a constant dimension.
  if (var_desc *v = find_var("probe", 0); v && nesting == 1) {
    probe_seen = true;
    probe_storage_class = v->storage_class;
    probe_has_run_time_size = v->vtyp && v->vtyp->dsize != nullptr;
  }
  leave_block();
}

// Reads the body as a list of declarations (and blocks of them).
void declarations_as_body(var_desc *, type_desc *) {
  declaration_block();
  // The body's closing `}` is still the current token here, so the definition is ended from that
  // position.
  decl_detail::end_declaration_at(true);
}

// Decl with a function-definition hook that reads bodies as declarations, so block scope can be
// tested with ordinary function source. The probe variables are globals filled during parse, and
// SetUp resets them for each test and table row.
class BlockDecl : public Decl {
 protected:
  void SetUp() override {
    Decl::SetUp();
    function_definition_hook = declarations_as_body;
    block_context = DECL_BLOCK;
    probe_seen = false;
    probe_storage_class = 0;
    probe_has_run_time_size = false;
    probe_trace.clear();
  }
  void TearDown() override {
    // Removed so that tests of the plain Decl fixture find no hook and get the error for a skipped
    // body.
    function_definition_hook = nullptr;
    Decl::TearDown();
  }
};

TEST_F(BlockDecl, BlockDeclarationMessages) {
  // Two declarations of probe clash here because they share one block; in nested blocks the inner
  // one hides the outer. A run-time dimension is accepted for an auto array of integer size, and
  // the other rows change one of those conditions at a time.
  struct {
    const char *body, *messages;
  } cases[] = {
      {"int a; int a;", "error 27 in line 1 of \"t.c\": redefinition of var <a>\n"},
      {"extern int e = 1;", "warning 207 in line 1 of \"t.c\": illegal initialization of var <e>\n"},
      {"struct nowhere probe;", "warning 202 in line 1 of \"t.c\": var <probe> is incomplete\n"},
      {"const int probe;", "warning 119 in line 1 of \"t.c\": const var <probe> not initialized\n"},
      {"extern int n; static int probe[n];",
       "error 315 in line 1 of \"t.c\": variable-length array must have auto storage-class\n"},
      {"extern int n; int probe[n]; int g(void);", ""},
      {"extern int probe; int probe;", "error 27 in line 1 of \"t.c\": redefinition of var <probe>\n"},
      // A run-time dimension must have an integer type as well.
      {"double d; int probe[d];", "error 19 in line 1 of \"t.c\": array dimension must be constant integer\n"},
      {"char *p; int probe[p];", "error 19 in line 1 of \"t.c\": array dimension must be constant integer\n"},
      {"struct { int x; } s; int probe[s];",
       "error 19 in line 1 of \"t.c\": array dimension must be constant integer\n"},
      {"int probe[2.5];", "error 19 in line 1 of \"t.c\": array dimension must be constant integer\n"},
  };
  for (const auto &c : cases) {
    SetUp();
    EXPECT_EQ(headers(parse(std::string("void f(void) { ") + c.body + " }")), c.messages) << c.body;
    TearDown();
  }
}

TEST_F(BlockDecl, RunTimeArraySizesMakeVariableLengthArrays) {
  EXPECT_EQ(parse("void f(void) { extern int n; int probe[n]; }"), "");
  // The size is held as an expression in dsize instead of a constant. With c99_mode off, the same
  // source must fall back to the error for a dimension that is not constant.
  EXPECT_TRUE(probe_has_run_time_size);
  TearDown();
  SetUp();
  c99_mode = false;
  EXPECT_EQ(headers(parse("void f(void) { extern int n; int probe[n]; }")),
            "error 19 in line 1 of \"t.c\": array dimension must be constant integer\n");
}

TEST_F(BlockDecl, ForClauseStorageClassesBecomeAuto) {
  // Set after SetUp, which puts the context back to DECL_BLOCK. The initializer is kept simple
  // because the point is the change from static to auto, which is checked on the variable as well
  // as in the warning.
  block_context = DECL_FOR_CLAUSE;
  EXPECT_EQ(headers(parse("void f(void) { static int probe = 0; }")),
            "warning 299 in line 1 of \"t.c\": storage-class in declaration within for() converted to auto\n");
  ASSERT_TRUE(probe_seen);
  EXPECT_EQ(probe_storage_class, SC_AUTO);
}

TEST_F(BlockDecl, FunctionsDeclaredInBlocksAreExtern) {
  // No storage class is written, and the default for a block would be auto; a function has to
  // become extern instead.
  parse("void f(void) { int probe(void); }");
  ASSERT_TRUE(probe_seen);
  EXPECT_EQ(probe_storage_class, SC_EXTERN);
}

TEST_F(BlockDecl, BlockExternsMeetLaterFileScopeDeclarations) {
  // The externals declared inside the body must be remembered after its block has closed. g agrees
  // with its later declaration and stays silent, while x was an int and now meets a double.
  EXPECT_EQ(headers(parse("void f(void) { extern int x; int g(void); } int g(void); double x;")),
            "warning 68 in line 1 of \"t.c\": redeclaration of var <x> with new type\n");
}

// `int x; { extern int x; x = 1; }` assigns the external object: the inner
// declaration hides the outer variable until its block closes, whether it
// declares the external first or again.
TEST_F(BlockDecl, BlockExternsHideOuterVariables) {
  EXPECT_EQ(parse("void f(void) { int probe; { extern int probe; } }"), "");
  EXPECT_EQ(probe_trace, "auto extern } auto");
  TearDown();
  SetUp();
  // The empty block in the middle adds a second `extern }`: closing it must not bring the outer
  // auto variable back early, since the block with the extern declaration is still open.
  EXPECT_EQ(parse("int probe; void f(void) { int probe; { extern int probe; { } } }"), "");
  EXPECT_EQ(probe_trace, "auto extern } extern } auto");
  TearDown();
  SetUp();
  EXPECT_EQ(parse("int probe(void); void f(void) { int probe; { int probe(void); } }"), "");
  EXPECT_EQ(probe_trace, "auto extern } auto");
}

// A block's extern declaration of a name that file scope declared static
// names that object (internal linkage), functions included.
TEST_F(BlockDecl, BlockExternsOfFileStaticsNameThem) {
  // The last row has no static declaration at file scope to refer to, and there probe ends up
  // extern although the block says static.
  struct {
    const char *source, *trace;
  } cases[] = {
      {"static int probe; void f(void) { int probe; { extern int probe; } }", "auto static } auto"},
      {"static int probe(void); void f(void) { int probe(void); }", "static"},
      {"static int probe(void); void f(void) { static int probe(void); }", "static"},
      {"void f(void) { static int probe(void); }", "extern"},
  };
  for (const auto &c : cases) {
    SetUp();
    EXPECT_EQ(parse(c.source), "") << c.source;
    EXPECT_EQ(probe_trace, c.trace) << c.source;
    TearDown();
  }
}

TEST_F(BlockDecl, ATagAloneDeclaresItInTheCurrentScope) {
  // `struct s;` on its own starts a new tag in the block, so the pointer after it refers to that
  // one and the body that follows completes it. Taken as a mention of the outer struct, it would
  // make that body a redeclaration.
  EXPECT_EQ(parse("struct s { int a; }; void f(void) { struct s; struct s *probe; struct s { char c; }; }"), "");
}

}  // namespace

// ---- function attributes -------------------------------------------------------------

TEST_F(Decl, FunctionAttributesFillTheFunctionInfo) {
  // Several attributes can stand in one string, separated by semicolons, as for f. The plain
  // declaration of h serves as the comparison: without attributes its fi stays null.
  EXPECT_EQ(headers(parse("__vattr(\"noreturn();nosidefx()\") void f(void);\n"
                          "__vattr(\"regused(a/x)\") int g(int);\n"
                          "int h(void);\n")),
            "");
  ASSERT_NE(var("f")->fi, nullptr);
  // The mask limits the check to the two flags asked for, so others set along the way would not
  // make it fail.
  EXPECT_EQ(var("f")->fi->flags & (FI_NEVER_RETURNS | FI_NOSIDEFX), uint64_t{FI_NEVER_RETURNS | FI_NOSIDEFX});
  ASSERT_NE(var("g")->fi, nullptr);
  EXPECT_TRUE(var("g")->fi->flags & FI_ALL_REGS);
  EXPECT_EQ(var("h")->fi, nullptr);
}
