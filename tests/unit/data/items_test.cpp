/*
 * Checks the assembly text written for static data: section heads, integer, floating and address
 * items, and reserved space. The tests build types and variables by hand on the stack, start the
 * target with the options under test, and compare what captured() collects from the output ring.
 * Since the options decide sections, directives and number formats, start_target has to come
 * before the output. Many tests are tables whose rows are run one after the other, restarting the
 * target where the options differ.
 */
#include "data_fixture.h"
#include "machines/65816/data.h"

using namespace data_test;
using Items = Data;

namespace {

// This goes into tattr, whereas the three constants below are bits of the flags field.
constexpr int ZPAGE_ATTRIBUTE = 2;
// For an external object, either DEFINED or TENTATIVE leads to a section and a label. NEEDS only
// replaces the global directive with needs.
constexpr uint64_t DEFINED = 0x4, TENTATIVE = 0x40, NEEDS = 0x200000;

std::string head(var_desc *v) {
  // The head comes back as text from a temporary file of its own, so calls do not see each other's
  // output.
  return captured([&](FILE *f) { emit_object_head(f, v); });
}

std::string item(int typf, const const_record &c) {
  return captured([&](FILE *f) { emit_data_item(f, typf, &c); });
}

}  // namespace

TEST_F(Items, StaticConstArrayGoesToRodata) {
  start_target();
  // The const sits on the element type and not on the array, so choosing the section means looking
  // through the array.
  type_desc ci = node(INT | CONST), arr = node(ARRAY, &ci, 2);
  var_desc v = object(SC_STATIC, &arr, "tab", 7);
  InitEntry entry{};
  // The non-null clist makes this an initialized object. The static object without one in the
  // table further down goes to bss.
  v.clist = &entry;
  const_record one = int_value(1, INT), minus_one = int_value(-1, INT);
  std::string text = captured([&](FILE *f) {
    emit_object_head(f, &v);
    emit_data_item(f, INT | CONST, &one);
    emit_data_item(f, INT | CONST, &minus_one);
  });
  EXPECT_EQ(text, "\tsection\t\"DONTMERGE_rodata.near.tab.7\",\"adr\"\nl7:\n\tdw\t1\n\tdw\t-1\n");
  // Restarting the target replaces the options. The same object now lands in a data section, whose
  // attributes include w for writable.
  start_target({{"const-in-data"}});
  EXPECT_EQ(head(&v), "\tsection\t\"DONTMERGE_data.near.tab.7\",\"adrw\"\nl7:\n");
}

TEST_F(Items, UninitializedExternalDefinedHere) {
  type_desc l = node(LONG);
  var_desc x = object(SC_EXTERN, &l, "x");
  x.flags = TENTATIVE;
  // The option changes only the directive that reserves the space. The head stays the same in both
  // rounds.
  for (bool std_syntax : {false, true}) {
    start_target(std_syntax ? std::vector<given_option>{{"std-syntax"}} : std::vector<given_option>{});
    std::string text = captured([&](FILE *f) {
      emit_object_head(f, &x);
      emit_space(f, 4, &l);
    });
    EXPECT_EQ(text, std::string("\tglobal\t_x\n\tsection\t\"DONTMERGE_bss.near.x.0\",\"aurw\"\n_x:\n") +
                        (std_syntax ? "\tspace\t4\n" : "\treserve\t4\n"));
  }
}

TEST_F(Items, HeadsByStorageClassAndAttributes) {
  start_target();
  type_desc i = node(INT), fn = node(FUNCTION, &i);
  struct head_case {
    const char *what;
    int storage_class;
    type_desc *type;
    uint64_t flags;
    int tattr;
    const char *expected;
  };
  // Each object is given 12 as its offset. Static ones use it as the label l12 and in the section
  // name, while external ones go by their name and show 0 in the section name. A static function
  // gets no head here, and neither do automatic objects, registers and typedefs, even when marked
  // DEFINED.
  const head_case cases[] = {
      {"only declared", SC_EXTERN, &i, 0, 0, "\tglobal\t_obj\n"},
      {"declared, kept by the linker", SC_EXTERN, &i, NEEDS, 0, "\tneeds\t_obj\n"},
      {"defined, kept by the linker", SC_EXTERN, &i, NEEDS | DEFINED, 0,
       "\tneeds\t_obj\n\tsection\t\"DONTMERGE_bss.near.obj.0\",\"aurw\"\n_obj:\n"},
      {"declared zero-page object", SC_EXTERN, &i, 0, ZPAGE_ATTRIBUTE, "\tglobal\t_obj\n\tzpage\t_obj\n"},
      {"defined zero-page object", SC_EXTERN, &i, TENTATIVE, ZPAGE_ATTRIBUTE,
       "\tglobal\t_obj\n\tzpage\t_obj\n\tsection\tzpage,\"adrwz\"\n_obj:\n"},
      {"static zero-page object", SC_STATIC, &i, 0, ZPAGE_ATTRIBUTE, "\tzpage\tl12\n\tsection\tzpage,\"adrwz\"\nl12:\n"},
      {"static object", SC_STATIC, &i, 0, 0, "\tsection\t\"DONTMERGE_bss.near.obj.12\",\"aurw\"\nl12:\n"},
      {"static function", SC_STATIC, &fn, DEFINED, 0, ""},
      {"external function defined here", SC_EXTERN, &fn, DEFINED, 0,
       "\tglobal\t_obj\n\tsection\t\"DONTMERGE_text.far.obj.0\",\"acrx\"\n_obj:\n"},
      {"external function", SC_EXTERN, &fn, 0, 0, "\tglobal\t_obj\n"},
      {"automatic", SC_AUTO, &i, DEFINED, 0, ""},
      {"register", SC_REGISTER, &i, DEFINED, 0, ""},
      {"typedef", SC_TYPEDEF, &i, DEFINED, 0, ""},
  };
  for (const head_case &c : cases) {
    // The object is built anew for each row, so flags and attributes do not carry over to the
    // next.
    var_desc v = object(c.storage_class, c.type, "obj", 12);
    v.flags = c.flags;
    v.tattr = c.tattr;
    EXPECT_EQ(head(&v), c.expected) << c.what;
  }
}

TEST_F(Items, IntegerAndPointerItems) {
  start_target();
  struct item_case {
    int typf;
    int64_t value;
    const char *expected;
  };
  // The directive follows the size: db for 1 byte, dw for 2, addr for 3, dd for 4 and dq for 8.
  // Values are printed in decimal with the sign of their type, so 0x1234 appears as 4660, and a
  // const qualifier makes no difference.
  const item_case cases[] = {
      {CHAR, -1, "\tdb\t-1\n"},
      {CHAR | U, 255, "\tdb\t255\n"},
      {SHORT, -32768, "\tdw\t-32768\n"},
      {INT | U, 65535, "\tdw\t65535\n"},
      {INT | CONST, 0, "\tdw\t0\n"},
      {LONG, -70000, "\tdd\t-70000\n"},
      {LONG | U, 4294967295, "\tdd\t4294967295\n"},
      {LLONG, -5000000000, "\tdq\t-5000000000\n"},
      {NPTR, 0x1234, "\tdw\t4660\n"},
      {FPTR3, 0x123456, "\taddr\t1193046\n"},
      {HPTR3, 0, "\taddr\t0\n"},
      {FPTR4, 0x10000, "\tdd\t65536\n"},
      {HPTR4, 0, "\tdd\t0\n"},
  };
  for (const item_case &c : cases) EXPECT_EQ(item(c.typf, int_value(c.value, c.typf)), c.expected) << c.typf;
}

TEST_F(Items, FloatingItemsInEachFormat) {
  struct float_case {
    std::vector<given_option> options;
    int typf;
    double value;
    const char *expected;
  };
  // dd stores the low byte first, so the number is the byte sequence read backwards: 80 40 00 00
  // is 0x4080, or 16512. With 7f 40 00 80 the value is 0x8000407f, or 2147500159, and subtracting
  // 4294967296 gives the -2147467137 that is printed.
  const float_case cases[] = {
      // Default format: exponent byte, then a 24-bit mantissa high byte first.
      {{}, FLOAT, 1.0, "\tdd\t16512\n"},          // 80 40 00 00
      {{}, DOUBLE, -1.0, "\tdd\t49280\n"},        // 80 c0 00 00
      {{}, LDOUBLE, 0.0, "\tdd\t0\n"},
      {{}, FLOAT, 0.5 + 1.0 / 65536, "\tdd\t-2147467137\n"},  // 7f 40 00 80, negative as a 32-bit value
      {{{"msfp4"}}, FLOAT, 1.0, "\tdd\t129\n"},   // 81 00 00 00
      {{{"msfp4"}}, DOUBLE, -1.0, "\tdd\t32897\n"},  // 81 80 00 00
      // IEEE: 16-bit words, low address first, each word high byte first.
      {{{"ieee"}}, FLOAT, 1.0, "\tdw\t0x0000,0x3f80\n"},
      {{{"ieee"}}, DOUBLE, -2.0, "\tdw\t0x0000,0x0000,0x0000,0xc000\n"},
      {{{"ieee"}}, LDOUBLE, 1.5, "\tdw\t0x0000,0x0000,0x0000,0x3ff8\n"},
      {{{"ieee"}}, FLOAT, -0.0, "\tdw\t0x0000,0x8000\n"},
  };
  for (const float_case &c : cases) {
    // The format belongs to the target options, so the target is restarted before the item is
    // written.
    start_target(c.options);
    EXPECT_EQ(item(c.typf, float_value(c.value, c.typf)), c.expected) << c.value;
  }
}

TEST_F(Items, AddressItems) {
  type_desc i = node(INT), ch = node(CHAR), big = node(ARRAY, &ch, 20), fn = node(FUNCTION, &i);
  var_desc far_object = object(SC_EXTERN, &big, "big"), near_static = object(SC_STATIC, &i, "v", 7),
           near_object = object(SC_EXTERN, &i, "n"), function = object(SC_EXTERN, &fn, "f");
  struct address_case {
    std::vector<given_option> options;
    int typf;
    const var_desc *object;
    int64_t offset;
    const char *expected;
  };
  // A far object or a function gets the > prefix in a 4-byte pointer, a near one does not. The
  // 20-byte array counts as far by default, and a near-threshold of 0 makes even the int far. A
  // 2-byte pointer takes no prefix, whatever the object. An offset of 0 is left out, and a
  // negative one keeps its sign in front of the name.
  const address_case cases[] = {
      {{}, FPTR4, &far_object, 4, "\tdd\t>4+_big\n"},
      {{}, FPTR4, &far_object, 0, "\tdd\t>_big\n"},
      {{}, FPTR4, &near_static, 0, "\tdd\tl7\n"},
      {{}, NPTR, &near_static, 2, "\tdw\t2+l7\n"},
      {{}, FPTR3, &near_object, -2, "\taddr\t-2+_n\n"},
      {{}, HPTR3, &near_object, 0, "\taddr\t_n\n"},
      {{}, HPTR4, &function, 0, "\tdd\t>_f\n"},
      {{{"mhuge"}}, HPTR4, &far_object, 19, "\tdd\t>19+_big\n"},
      {{{"mtiny"}}, NPTR, &far_object, 1, "\tdw\t1+_big\n"},
      {{{"mtiny"}}, FPTR4, &function, 0, "\tdd\t>_f\n"},
      {{{"near-threshold", 0}}, FPTR4, &near_static, 0, "\tdd\t>l7\n"},
      {{}, LONG, &near_object, 0, "\tdd\t_n\n"},
  };
  for (const address_case &c : cases) {
    start_target(c.options);
    // The expected text doubles as the message, because it identifies the row that failed.
    EXPECT_EQ(captured([&](FILE *f) { m65816::emit_address_item(f, c.typf, c.object, c.offset); }), c.expected)
        << c.expected;
  }
}

TEST_F(Items, AddressFieldInsideBankExpressions) {
  start_target();
  type_desc ch = node(CHAR), big = node(ARRAY, &ch, 20);
  var_desc far_object = object(SC_EXTERN, &big, "x");
  EXPECT_EQ(captured([&](FILE *f) {
              emit(f, "#^(");
              // The last argument drops the > prefix that this far object would otherwise get. The
              // caller has already written the bank operator, and the field only supplies the sum
              // inside its parentheses.
              m65816::emit_address_field(f, &far_object, 4, true);
              emit(f, ")\n");
            }),
            "#^(4+_x)\n");
}

TEST_F(Items, AddressOfAnAutomaticObjectIsAnInternalError) {
  start_target();
  type_desc i = node(INT);
  var_desc local = object(SC_AUTO, &i, "a");
  // The address of an automatic object depends on the stack at run time, so it cannot be written
  // as static data. The line number is matched as a pattern, since the test does not depend on it.
  EXPECT_EXIT(m65816::emit_address_field(stdout, &local, 0), testing::ExitedWithCode(1),
              "internal error 0 in line [0-9]+ of file machines/65816/machine.c !!");
}

TEST_F(Items, LibraryReferenceKeepsTheFunction) {
  start_target();
  // The function is given by its C name, and the leading underscore is added on output.
  EXPECT_EQ(captured([&](FILE *f) { m65816::emit_library_reference(f, "vfprintf"); }), "\tneeds\t_vfprintf\n");
}

TEST_F(Items, DryRunsWriteNothing) {
  start_target();
  type_desc i = node(INT);
  var_desc v = object(SC_EXTERN, &i, "x");
  v.flags = DEFINED;
  const_record one = int_value(1, INT);
  // The lambda ignores the file it is given and passes null instead. captured() still flushes the
  // ring, so text that was queued in spite of the null file would show up here.
  std::string text = captured([&](FILE *) {
    emit_object_head(nullptr, &v);
    emit_data_item(nullptr, INT, &one);
    emit_space(nullptr, 2, &i);
    m65816::emit_address_item(nullptr, FPTR4, &v, 0);
  });
  EXPECT_EQ(text, "");
}
