#include "data_fixture.h"
#include "machines/65816/data.h"

using namespace data_test;
using Sections = Data;

namespace {

// Value put into tattr for the row that expects the zpage section in spite of a section(...) text
// on the same variable.
constexpr int ZPAGE_ATTRIBUTE = 2;

// One row of the table test. The options go to start_target, and the rest describes the variable
// to build. A section(...) text can sit on the variable (vattr) or on its type (type_attr); null
// in either means there is none.
struct section_case {
  const char *what;
  std::vector<given_option> options;
  int storage_class;
  int type;  // index into the types of the test
  bool initialized;
  const char *name;
  int64_t label;
  const char *vattr;
  int tattr;
  const char *type_attr;
  const char *expected;
};

// These values index the types array of the test below, so both lists must keep the same order.
// TYPE_COUNT stays last because it gives the array its size.
enum { INT_T, LONG_T, CONST_INT_ARRAY, CONST_INT, CHAR20, FUNC, STRING_LITERAL, TYPE_COUNT };

}  // namespace

TEST_F(Sections, FirstRuleThatAppliesNamesTheSection) {
  type_desc i = node(INT), l = node(LONG), ci = node(INT | CONST), ch = node(CHAR), sc = node(CHAR);
  // The derived types hold pointers to the element nodes, so the nodes must exist first and live
  // as long as the test. The 20 chars of big are enough to pass the default near threshold, while
  // the two ints of carr are not.
  type_desc carr = node(ARRAY, &ci, 2), big = node(ARRAY, &ch, 20), fn = node(FUNCTION, &i);
  // The element type is plain char without CONST, so the extra bit on the array is what sends the
  // literal to rodata; the ordinary char array big goes to data.
  type_desc str = node(ARRAY | 0x2000, &sc, 4);  // a string literal's array
  type_desc *types[TYPE_COUNT] = {&i, &l, &carr, &ci, &big, &fn, &str};
  // Default names read kind.distance.name.label, so a static tab with label 5 gives
  // rodata.near.tab.5 behind the prefix, and externals show label 0. An uninitialized object goes
  // to bss even if it is const. For section(...) the text between the parentheses is copied as it
  // stands, quotes included, up to the first closing parenthesis or, without one, to the end of
  // the string.
  const section_case cases[] = {
      {"static const array", {}, SC_STATIC, CONST_INT_ARRAY, true, "tab", 5, nullptr, 0, nullptr,
       "\tsection\t\"DONTMERGE_rodata.near.tab.5\",\"adr\"\n"},
      {"const-in-data", {{"const-in-data"}}, SC_STATIC, CONST_INT_ARRAY, true, "tab", 5, nullptr, 0, nullptr,
       "\tsection\t\"DONTMERGE_data.near.tab.5\",\"adrw\"\n"},
      {"const scalar", {}, SC_EXTERN, CONST_INT, true, "k", 0, nullptr, 0, nullptr,
       "\tsection\t\"DONTMERGE_rodata.near.k.0\",\"adr\"\n"},
      {"uninitialized const", {}, SC_EXTERN, CONST_INT, false, "k", 0, nullptr, 0, nullptr,
       "\tsection\t\"DONTMERGE_bss.near.k.0\",\"aurw\"\n"},
      {"string literal", {}, SC_STATIC, STRING_LITERAL, true, "", 4, nullptr, 0, nullptr,
       "\tsection\t\"DONTMERGE_rodata.near..4\",\"adr\"\n"},
      {"uninitialized external", {}, SC_EXTERN, LONG_T, false, "x", 0, nullptr, 0, nullptr,
       "\tsection\t\"DONTMERGE_bss.near.x.0\",\"aurw\"\n"},
      {"far data above the threshold", {}, SC_EXTERN, CHAR20, true, "big", 0, nullptr, 0, nullptr,
       "\tsection\t\"DONTMERGE_data.far.big.0\",\"adrw\"\n"},
      {"huge model", {{"mhuge"}}, SC_EXTERN, CHAR20, true, "big", 0, nullptr, 0, nullptr,
       "\tsection\t\"DONTMERGE_data.huge.big.0\",\"adrw\"\n"},
      {"huge model with ptr24", {{"mhuge"}, {"ptr24"}}, SC_STATIC, CHAR20, false, "big", 3, nullptr, 0, nullptr,
       "\tsection\t\"DONTMERGE_bss.huge.big.3\",\"aurw\"\n"},
      {"threshold off", {{"near-threshold", 0}}, SC_EXTERN, INT_T, true, "n", 0, nullptr, 0, nullptr,
       "\tsection\t\"DONTMERGE_data.far.n.0\",\"adrw\"\n"},
      {"no-near-const", {{"no-near-const"}}, SC_STATIC, CONST_INT_ARRAY, true, "tab", 5, nullptr, 0, nullptr,
       "\tsection\t\"DONTMERGE_rodata.far.tab.5\",\"adr\"\n"},
      {"tiny model", {{"mtiny"}}, SC_EXTERN, CHAR20, true, "big", 0, nullptr, 0, nullptr,
       "\tsection\t\"DONTMERGE_data.near.big.0\",\"adrw\"\n"},
      {"external function", {}, SC_EXTERN, FUNC, false, "main", 0, nullptr, 0, nullptr,
       "\tsection\t\"DONTMERGE_text.far.main.0\",\"acrx\"\n"},
      {"static function", {}, SC_STATIC, FUNC, false, "helper", 9, nullptr, 0, nullptr,
       "\tsection\t\"DONTMERGE_text.far.helper.9\",\"acrx\"\n"},
      {"functions are far in the tiny model", {{"mtiny"}}, SC_EXTERN, FUNC, false, "f", 0, nullptr, 0, nullptr,
       "\tsection\t\"DONTMERGE_text.far.f.0\",\"acrx\"\n"},
      {"iigs: near static data in the zero page", {{"mtiny"}, {"iigs"}}, SC_STATIC, INT_T, true, "n", 3, nullptr,
       0, nullptr, "\tsection\t\"DONTMERGE_zpage.near.n.3\",\"adrwz\"\n"},
      {"iigs: external data stays", {{"mtiny"}, {"iigs"}}, SC_EXTERN, INT_T, true, "n", 0, nullptr, 0, nullptr,
       "\tsection\t\"DONTMERGE_data.near.n.0\",\"adrw\"\n"},
      {"iigs: only in the tiny model", {{"iigs"}}, SC_STATIC, INT_T, false, "n", 3, nullptr, 0, nullptr,
       "\tsection\t\"DONTMERGE_bss.near.n.3\",\"aurw\"\n"},
      {"iigs: functions stay in text", {{"mtiny"}, {"iigs"}}, SC_STATIC, FUNC, false, "f", 2, nullptr, 0, nullptr,
       "\tsection\t\"DONTMERGE_text.far.f.2\",\"acrx\"\n"},
      {"__zpage wins over everything", {}, SC_EXTERN, CHAR20, true, "z", 0, "section(\"mine\");", ZPAGE_ATTRIBUTE,
       nullptr, "\tsection\tzpage,\"adrwz\"\n"},
      {"section attribute", {}, SC_EXTERN, INT_T, true, "s", 0, "section(\"mydata\");", 0, nullptr,
       "\tsection\t\"mydata\"\n"},
      {"section attribute after others", {}, SC_STATIC, FUNC, false, "f", 1, "__noreturn;section(fast)x", 0,
       nullptr, "\tsection\tfast\n"},
      {"unclosed section attribute", {}, SC_EXTERN, INT_T, false, "s", 0, "section(tail", 0, nullptr,
       "\tsection\ttail\n"},
      {"first section attribute counts", {}, SC_EXTERN, INT_T, false, "s", 0, "section(a);section(b);", 0, nullptr,
       "\tsection\ta\n"},
      {"section attribute of the type", {}, SC_EXTERN, INT_T, false, "s", 0, nullptr, 0, "section(bar)",
       "\tsection\tbar\n"},
  };
  // An empty entry is enough: a non-null clist is what marks the variable as initialized.
  InitEntry entry{};
  for (const section_case &c : cases) {
    // Restarting per row keeps options apart; the const scalar row expects rodata right after a
    // row that ran with const-in-data.
    start_target(c.options);
    type_desc *t = types[c.type];
    // The type nodes are shared between rows, so attr is set on every pass, null included, and
    // cleared again after the check.
    t->attr = const_cast<char *>(c.type_attr);
    var_desc v = object(c.storage_class, t, c.name, c.label);
    v.clist = c.initialized ? &entry : nullptr;
    v.vattr = const_cast<char *>(c.vattr);
    v.tattr = c.tattr;
    EXPECT_EQ(captured([&](FILE *f) { m65816::emit_section_line(f, &v); }), c.expected) << c.what;
    t->attr = nullptr;
  }
}

TEST_F(Sections, PragmaSectionReachesTheSectionLine) {
  start_target();
  type_desc i = node(INT);
  ASSERT_EQ(target_pragma("section fastdata"), 1);
  var_desc chosen = object(SC_EXTERN, &i, "a");
  attach_pragma_section(&chosen);
  // Going back to the default affects variables attached from here on; chosen keeps the section it
  // was given before.
  ASSERT_EQ(target_pragma("section default"), 1);
  var_desc later = object(SC_EXTERN, &i, "b");
  attach_pragma_section(&later);
  EXPECT_EQ(captured([&](FILE *f) { m65816::emit_section_line(f, &chosen); }), "\tsection\t\"fastdata\"\n");
  EXPECT_EQ(captured([&](FILE *f) { m65816::emit_section_line(f, &later); }),
            "\tsection\t\"DONTMERGE_bss.near.b.0\",\"aurw\"\n");

  // Names are cut to 127 characters.
  std::string name(200, 'n');
  // The 200 letters must arrive as 127, and the shortened name must still get its closing quote on
  // the section line.
  ASSERT_EQ(target_pragma(("section " + name).c_str()), 1);
  var_desc longer = object(SC_STATIC, &i, "c", 4);
  attach_pragma_section(&longer);
  ASSERT_EQ(target_pragma("section default"), 1);
  EXPECT_EQ(captured([&](FILE *f) { m65816::emit_section_line(f, &longer); }),
            "\tsection\t\"" + std::string(127, 'n') + "\"\n");
  // Attaching a section gave these two variables a heap-allocated vattr, and nothing else frees
  // it, since the variables are locals of the test.
  myfree(chosen.vattr);
  myfree(longer.vattr);
}

TEST_F(Sections, NamesOfStaticAndExternalObjects) {
  start_target();
  type_desc i = node(INT);
  // A static is named by l and its label number, so its identifier does not appear in the output;
  // an external is named by an underscore and its identifier.
  var_desc s = object(SC_STATIC, &i, "local", 42), e = object(SC_EXTERN, &i, "global_name");
  EXPECT_EQ(captured([&](FILE *f) {
              m65816::emit_object_name(f, &s);
              emit(f, " ");
              m65816::emit_object_name(f, &e);
              emit(f, "\n");
            }),
            "l42 _global_name\n");
}
