/*
 * Checks how a pointer gets its kind (near, far or huge, of 2, 3 or 4 bytes) from the memory
 * model, from attributes and from the size and storage of the object pointed to. Types and objects
 * are built by hand as linked descriptors on the test's stack, then passed to the target
 * functions. pointer_kind_of_type and pointer_kind_of_object return a kind, whereas
 * resolve_pointer_kinds rewrites the flags of a whole pointer chain in place.
 */
#include "supp/memory.h"
#include "supp/types.h"
#include "target_fixture.h"
#include "type_words.h"

using namespace tw;
using Pointers = Target;

namespace {

// The descriptor keeps the raw next pointer, so the node it points to must be built first and
// outlive it.
type_desc node(int flags, type_desc *next = nullptr, const char *attr = nullptr, int64_t size = 0) {
  type_desc t{};
  t.flags = flags;
  t.next = next;
  t.attr = const_cast<char *>(attr);
  t.size = size;
  return t;
}

// The tests use storage class 1 for automatic objects, 3 for static ones and 4 for extern ones.
var_desc object(int storage_class, type_desc *t) {
  var_desc v{};
  v.storage_class = storage_class;
  v.vtyp = t;
  v.identifier = const_cast<char *>("obj");
  return v;
}

}  // namespace

TEST_F(Pointers, KindByModel) {
  type_desc i = node(INT), fn = node(FUNCTION, &i);
  struct row { std::vector<given_option> options; int data, function; };
  // The model options change data pointers only, and mhuge beats mtiny in either role; function
  // pointers stay far, and just ptr24 narrows them from 4 to 3 bytes.
  const row rows[] = {
      {{}, FPTR4, FPTR4},
      {{{"ptr24"}}, FPTR3, FPTR3},
      {{{"mtiny"}}, NPTR, FPTR4},
      {{{"mhuge"}}, HPTR4, FPTR4},
      {{{"mhuge"}, {"ptr24"}}, HPTR3, FPTR3},
      {{{"mhuge"}, {"mtiny"}}, HPTR4, FPTR4},
  };
  for (const row &r : rows) {
    start_target(r.options);
    EXPECT_EQ(pointer_kind_of_type(&i), r.data);
    EXPECT_EQ(pointer_kind_of_type(&fn), r.function);
  }
}

TEST_F(Pointers, AttributesOfThePointedToType) {
  struct row { const char *attr; int kind, kind_ptr24; };
  // Attributes with a digit fix the size, while huged and fard follow ptr24: huged gives HPTR4
  // normally and HPTR3 with the option.
  const row rows[] = {
      {"huge4", HPTR4, HPTR4}, {"far4", FPTR4, FPTR4}, {"huge3", HPTR3, HPTR3}, {"far3", FPTR3, FPTR3},
      {"near", NPTR, NPTR},    {"huged", HPTR4, HPTR3}, {"fard", FPTR4, FPTR3},
      {"near;far3", FPTR3, FPTR3},  // far3 is tested before near
      {"fard;huge3", HPTR3, HPTR3},
  };
  for (const row &r : rows) {
    type_desc c = node(CHAR, nullptr, r.attr);
    // An array carries no attribute of its own here; the one on its element type decides.
    type_desc arr = node(ARRAY, &c, nullptr, 4);
    start_target({{"mtiny"}});
    EXPECT_EQ(pointer_kind_of_type(&c), r.kind) << r.attr;
    EXPECT_EQ(pointer_kind_of_type(&arr), r.kind) << r.attr;
    start_target({{"ptr24"}});
    EXPECT_EQ(pointer_kind_of_type(&c), r.kind_ptr24) << r.attr;
  }
}

TEST_F(Pointers, ResolvePointerLevels) {
  start_target();
  // near pointer (own attribute) to a far4 pointer to int
  type_desc i = node(INT);
  type_desc inner = node(NPTR, &i);
  type_desc outer = node(NPTR | CONST, &inner, "near");
  resolve_pointer_kinds(&outer);
  // Only the pointer kind may be rewritten; qualifiers such as CONST must survive. The inner level
  // has no attribute and takes the default model's FPTR4.
  EXPECT_EQ(outer.flags, NPTR | CONST);
  EXPECT_EQ(inner.flags, FPTR4);

  type_desc c = node(CHAR, nullptr, "near");
  // The attributes are tested in a fixed order and the last one found wins,
  // whatever their order in the text.
  type_desc p = node(FPTR4, &c, "huge4;far3");
  resolve_pointer_kinds(&p);
  EXPECT_EQ(p.flags, HPTR4);
  type_desc q = node(NPTR, &c, "huged;near");
  resolve_pointer_kinds(&q);
  EXPECT_EQ(q.flags, HPTR4);
  start_target({{"ptr24"}});
  // The pointer's own attribute outranks the near attribute on the type it points to.
  type_desc r = node(NPTR, &c, "fard");
  resolve_pointer_kinds(&r);
  EXPECT_EQ(r.flags, FPTR3);
}

TEST_F(Pointers, NearThresholdPlacement) {
  type_desc c = node(CHAR);
  type_desc a8 = node(ARRAY, &c, nullptr, 8), a9 = node(ARRAY, &c, nullptr, 9);
  var_desc s8 = object(3, &a8), s9 = object(3, &a9), e8 = object(4, &a8), auto8 = object(1, &a8);
  start_target();
  // The default threshold of 8 is inclusive: 8 bytes are near and 9 are far. It applies to static
  // and extern objects, and only when the second argument is 1.
  EXPECT_EQ(pointer_kind_of_object(&s8, 1), NPTR);
  EXPECT_EQ(pointer_kind_of_object(&e8, 1), NPTR);
  EXPECT_EQ(pointer_kind_of_object(&s9, 1), FPTR4);
  EXPECT_EQ(pointer_kind_of_object(&s8, 0), FPTR4);
  EXPECT_EQ(pointer_kind_of_object(&auto8, 1), FPTR4);
  // A threshold of 0 turns near placement off altogether.
  start_target({{"near-threshold", 0}});
  EXPECT_EQ(pointer_kind_of_object(&s8, 1), FPTR4);
  EXPECT_EQ(pointer_kind_of_object(&s9, 1), FPTR4);
  start_target({{"mhuge"}, {"near-threshold", 9}});
  // Near placement by size also overrides the huge default of mhuge.
  EXPECT_EQ(pointer_kind_of_object(&s9, 1), NPTR);

  type_desc cc = node(CHAR | CONST);
  type_desc const_array = node(ARRAY, &cc, nullptr, 4);
  var_desc k = object(3, &const_array);
  start_target();
  EXPECT_EQ(pointer_kind_of_object(&k, 1), NPTR);
  start_target({{"no-near-const"}});
  EXPECT_EQ(pointer_kind_of_object(&k, 1), FPTR4);

  type_desc huge_char = node(CHAR, nullptr, "huge3");
  var_desc h = object(3, &huge_char);
  start_target();
  EXPECT_EQ(pointer_kind_of_object(&h, 1), HPTR3);  // the attribute decides first
}

TEST_F(Pointers, PragmaSectionIsAttachedToStaticAndExternObjects) {
  start_target();
  type_desc i = node(INT);
  var_desc s = object(3, &i), a = object(1, &i);
  attach_pragma_section(&s);
  EXPECT_EQ(s.vattr, nullptr);
  ASSERT_EQ(target_pragma("section mydata"), 1);
  attach_pragma_section(&s);
  attach_pragma_section(&a);
  ASSERT_NE(s.vattr, nullptr);
  EXPECT_STREQ(s.vattr, "section(\"mydata\");");
  EXPECT_EQ(a.vattr, nullptr);
  // This ends the section set above, so objects attached later get no attribute and the setting
  // does not leak into other tests.
  ASSERT_EQ(target_pragma("section default"), 1);
  var_desc later = object(4, &i);
  attach_pragma_section(&later);
  EXPECT_EQ(later.vattr, nullptr);
  // The attribute string is allocated for the object, so the test has to release it.
  myfree(s.vattr);
}

TEST_F(Pointers, MissingTypeIsAnInternalError) {
  start_target();
  // EXPECT_EXIT runs the call in a child process, so its exit does not end the test run. The
  // pattern accepts any line number.
  EXPECT_EXIT(pointer_kind_of_type(nullptr), testing::ExitedWithCode(1),
              "internal error 0 in line [0-9]+ of file machines/65816/machine.c !!");
}
