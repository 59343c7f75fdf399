// Whole declarations through the real declaration parser, expression parser
// and typing, with the initializer hooks connected as the driver does: the
// lists attached to the variables and the static data written when file
// scope closes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/declaration.h"
#include "frontend/declaration_init.h"
#include "frontend/declaration_symbols.h"
#include "frontend/token_stream.h"
#include "machines/target.h"
#include "main/diag.h"
#include "main/settings.h"
#include "preprocessor/preprocessor.h"
#include "supp/types.h"

namespace {

constexpr int FEATURES = 0x5900F | 0x2100;
// The recording lambdas capture nothing, so they reach the current test's vector through this
// pointer.
std::vector<std::string> *written;

// Runs source text through the front end and records what the data emitter is asked to write as
// short text items. A test calls parse() first, which returns the diagnostics and leaves file
// scope open, then inspects variables, and calls data() last, because that closes the scope and
// triggers the writing.
struct SourceTest : testing::Test {
  std::vector<std::string> out;
  void SetUp() override {
    // The comma expression in a static initializer runs the global setup once per process, before
    // the first test.
    static bool started = (target_init(), pp_init_globals(), true);
    (void)started;
    diag_reset();
    diag.max_errors = 0;
    c99_mode = true;
    // Closing scopes can write data, so leftovers are cleared before the recorders are installed.
    reset_symbols();
    connect_initializer_hooks();
    written = &out;
    data_emission.object_head = [](FILE *, var_desc *v) { written->push_back(std::string(v->identifier) + ":"); };
    // load_constant leaves the value in the global mirrors, from where it is read as text.
    data_emission.data_item = [](FILE *, int typf, const const_record *c) {
      load_constant(c, typf);
      written->push_back(std::to_string(mirrors.vmax));
    };
    data_emission.address_item = [](FILE *, int, var_desc *v, int64_t off) {
      written->push_back("&" + std::string(v->identifier) + "+" + std::to_string(off));
    };
    data_emission.space = [](FILE *, int64_t n, const type_desc *) { written->push_back("space " + std::to_string(n)); };
    data_emission.external_declaration = [](FILE *, var_desc *v) {
      written->push_back("extern " + std::string(v->identifier));
    };
  }
  void TearDown() override {
    // This may still write data, so it has to run while the recorders and the vector they fill
    // exist.
    reset_symbols();
    data_emission = data_emitter{};
    init_hooks = init_expression_hooks{};
    symbol_hook = symbol_hooks{};
    diag_reset();
  }
  std::string parse(const std::string &source) {
    testing::internal::CaptureStderr();
    pp_start_unit_text(source.data(), source.size(), "t.c", FEATURES);
    token_stream_start_unit(nullptr, "t.c", nullptr, nullptr);
    // The parser expects the first token to be loaded already, and the file scope must be open
    // before any declaration is entered.
    next_token();
    enter_file_scope();
    parse_external_declarations();
    pp_release_unit();
    return testing::internal::GetCapturedStderr();
  }
  // The data written when file scope closes, one item a blank.
  std::string data() {
    // Drops whatever was recorded during parsing, so the result holds just the items written by
    // the reset.
    out.clear();
    reset_symbols();
    std::string s;
    for (const std::string &item : out) s += (s.empty() ? "" : " ") + item;
    return s;
  }
};

TEST_F(SourceTest, StaticDataOfADeclarationSet) {
  std::string messages = parse(
      "static int a[] = {1, 2, [5] = 6};\n"
      "static struct { int x, y; } p = { .y = 2 };\n"
      "static char s[3] = \"abc\";\n"
      "static char t[] = \"ab\";\n"
      "static int v;\n"
      "static int *q = &v + 1;\n"
      "static const long k = -3;\n");
  EXPECT_EQ(messages, "");
  ASSERT_NE(find_var("a", 0), nullptr);
  EXPECT_EQ(find_var("a", 0)->vtyp->size, 6);
  EXPECT_EQ(find_var("t", 0)->vtyp->size, 3);
  EXPECT_TRUE(find_var("v", 0)->flags & V_ADDRESS_TAKEN);
  // The lookups come first because data() resets the symbols. In a, indexes 2 to 4 are a gap of
  // three 2-byte ints, hence space 6; &v + 1 is scaled to 2 bytes. The constant k is written
  // before the others and the uninitialized v after them.
  EXPECT_EQ(data(),
            "k: -3 "
            "a: 1 2 space 6 6 p: space 2 2 s: 97 98 99 t: 97 98 0 q: &v+2 "
            "v: space 2");
}

TEST_F(SourceTest, MessagesOfBadInitializers) {
  struct bad_case {
    const char *source;
    const char *message;
  };
  const bad_case cases[] = {
      {"int f(void); static int n = f();", "initializer not a constant"},
      {"int a[3] = {[3] = 1};", "array designator not in valid range"},
      {"struct { int x; } s = { .z = 1 };", "<z> no member of struct/union"},
      {"int b[2] = {1, 2, 3};", "} expected"},
      {"int c[2] = 1;", "{ expected"},
      {"int d[2] = {[0] 1};", "'=' expected"},
      {"int g; _Bool b = &g;", "initializer not a constant"},  // no room for an address
  };
  for (const bad_case &c : cases) {
    SCOPED_TRACE(c.source);
    diag_reset();
    diag.max_errors = 0;
    // Rows reuse names with different types, such as b as an int array and later as a _Bool, so
    // each needs an empty symbol table.
    reset_symbols();
    std::string messages = parse(c.source);
    EXPECT_NE(messages.find(c.message), std::string::npos) << messages;
  }
}

TEST_F(SourceTest, StringLiteralAddresses) {
  std::string messages =
      parse("static char *p = \"hi\"; static const char *names[] = {\"a\", \"b\" + 1};");
  // A nameless object prints as a bare ":" and its address as "&+offset", so the order of the
  // items tells the literals apart. The 1 in "b" + 1 stays 1 because char elements have size 1.
  EXPECT_EQ(messages, "");
  // The literals are nameless const arrays, written first.
  EXPECT_EQ(data(), ": 104 105 0 : 97 0 : 98 0 p: &+0 names: &+0 &+1");
}

// The forms of address constants, each with the offset it adds.
TEST_F(SourceTest, AddressConstantOffsets) {
  std::string messages = parse(
      "int v; int arr[10]; struct S { int a; int b[3]; } s; int f(void);\n"
      "static int *e1 = &arr[2], *e2 = arr + 3, *e3 = 1 + arr, *e4 = &arr[5] - 2;\n"
      "static int *m1 = &s.b[1];\n"
      "static char *c1 = (char *)&v + 1;\n"
      "static int (*f1)(void) = f, (*f2)(void) = &f;\n");
  EXPECT_EQ(messages, "");
  // Offsets are in bytes with 2-byte ints: &arr[5] - 2 is 10 - 4 = 6, and &s.b[1] is 2 for a plus
  // 2 for b[0]. After the cast to char * the added 1 is not scaled. The undefined f gets an
  // external declaration.
  EXPECT_EQ(data(),
            "v: space 2 arr: space 20 s: space 8 extern f "
            "e1: &arr+4 e2: &arr+6 e3: &arr+2 e4: &arr+6 m1: &s+4 c1: &v+1 f1: &f+0 f2: &f+0");
}

// Outside functions a compound literal is a static object: its address is a
// constant, and the literal is written as a nameless object of its own.
TEST_F(SourceTest, CompoundLiteralsAtFileScope) {
  std::string messages = parse(
      "struct pair { int a, b; };\n"
      "static int *p = (int[]){1, 2, 3};\n"
      "static struct pair *q = &(struct pair){4, 5};\n"
      "static int *r = (int[]){6, 7} + 1;\n");
  EXPECT_EQ(messages, "");
  // Unlike string literals, each compound literal follows the object that points to it. In r the +
  // 1 skips one int, 2 bytes.
  EXPECT_EQ(data(), "p: &+0 : 1 2 3 q: &+0 : 4 5 r: &+2 : 6 7");
}

TEST_F(SourceTest, StringsForCharacterArrays) {
  std::string messages = parse(
      "struct named { char s[3]; int n; };\n"
      "static struct named list[2] = { \"ab\", 1, \"cd\", 2 };\n"
      "static unsigned short wide[] = \"a\" L\"b\";\n"
      "static char escaped[] = \"\\101\\n\";\n");
  EXPECT_EQ(messages, "");
  // Adjacent literals join before the terminator is added, also for unsigned short elements. The
  // doubled backslashes reach the C source as \101, octal for 65, and \n, which is 10.
  EXPECT_EQ(data(), "list: 97 98 0 1 99 100 0 2 wide: 97 98 0 escaped: 65 10 0");
}

// 100,000 elements through the real parser and typing stay linear.
TEST_F(SourceTest, HundredThousandElementInitializer) {
  std::string source = "static unsigned char big[] = {";
  for (int i = 0; i < 100000; ++i) source += std::to_string(i % 256) + ",";
  source += "};";
  // Larger than a bank: an object of the huge model.
  int64_t bank_model_limit = target_max_object_size;
  target_max_object_size = 0xffffff;
  EXPECT_EQ(parse(source), "");
  target_max_object_size = bank_model_limit;
  ASSERT_NE(find_var("big", 0), nullptr);
  EXPECT_EQ(find_var("big", 0)->vtyp->size, 100000);
  std::string items = data();
  // Comparing just the two ends keeps a failure message short; the first 12 characters cover the
  // name and four values.
  EXPECT_EQ(items.substr(0, 12), "big: 0 1 2 3");
  EXPECT_EQ(items.substr(items.size() - 11), "157 158 159");  // 99999 % 256 is 159
}

}  // namespace
