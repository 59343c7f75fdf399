// Sizes, alignment, struct layout, member lookup, printing and copying of types.
#include "supp_fixture.h"

using Types = Supp;

TEST_F(Types, VectorsOfThreeElementsTakeTheSpaceOfFour) {
  int v3 = vector_code(T_INT, 3);
  // The code for length 3 is the base plus 2, the length less one. Size and alignment below use
  // four elements, although vector_length still reports 3.
  EXPECT_EQ(v3, VEC_INT_BASE + 2);
  EXPECT_EQ(vector_length(v3), 3);
  EXPECT_EQ(vector_element(v3), T_INT);
  EXPECT_EQ(type_size(P.scalar(v3)), 4 * sizetab[T_INT]);
  EXPECT_EQ(type_align(P.scalar(v3)), 4 * sizetab[T_INT]);
  // The last code of each range still belongs to it.
  EXPECT_EQ(vector_element(vector_code(T_SHORT, 16)), T_SHORT);
  // The unsigned qualifier stays in the vector code, but vector_element returns the plain element
  // type without it.
  EXPECT_EQ(vector_element(vector_code(T_CHAR | Q_UNSIGNED, 2)), T_CHAR);
  EXPECT_EQ(vector_code(T_CHAR | Q_UNSIGNED, 2) & Q_UNSIGNED, Q_UNSIGNED);
}

TEST_F(Types, UnsupportedVectorIsAnInternalError) {
  // The call runs in a child process, so its exit with status 1 does not end the test program.
  EXPECT_EXIT(vector_code(T_INT, 5), ::testing::ExitedWithCode(1), "internal error");
  EXPECT_EXIT(vector_code(T_DOUBLE, 4), ::testing::ExitedWithCode(1), "internal error");
}

TEST_F(Types, ArraysRoundUpToTheArrayAlignment) {
  // With an alignment of 2, ten chars need no padding, while three chars grow from 3 bytes to 4.
  align[T_ARRAY] = 2;
  EXPECT_EQ(type_size(P.array(10, T_CHAR)), 10);
  EXPECT_EQ(type_size(P.array(3, T_CHAR)), 4);
  EXPECT_EQ(type_align(P.array(3, T_CHAR)), 2);
  align[T_LONG] = 4;
  EXPECT_EQ(type_align(P.array(3, T_LONG)), 4);  // the element is stricter
}

TEST_F(Types, VariableLengthArrayHasThePointerSize) {
  var_desc *n = P.var("n", SC_AUTO, P.scalar(T_INT));
  // The count of 0 alone would make the array incomplete; setting dsize below turns it into a
  // run-time count.
  type_desc *vla = P.array(0, T_LONG);
  vla->dsize = n;
  EXPECT_EQ(type_size(vla), sizetab[pointer_kind_of_type(vla->next)]);
  // A run-time count at an inner level counts as well.
  type_desc *outer = P.node(T_ARRAY, clone_typ(vla));
  // The outer count is fixed, so has_dynamic_size must follow the chain to the inner array to find
  // dsize. The inner array is a clone because the pool already owns vla, and using vla itself
  // would free it twice.
  outer->size = 4;
  P.keep(outer);
  EXPECT_TRUE(has_dynamic_size(outer));
}

TEST_F(Types, StructLayoutPadsMembersAndBitFieldUnits) {
  // Both alignments are set before the struct is built, because the pool stores each member's
  // alignment at that moment.
  align[T_INT] = 2;
  align[T_LONG] = 4;
  type_desc *s = P.aggregate(T_STRUCT, {{"c", P.scalar(T_CHAR)},
                                        {"a", P.scalar(T_INT), 0, 3},
                                        {"b", P.scalar(T_INT), 3, 5},
                                        {"l", P.scalar(T_LONG)},
                                        {"d", P.scalar(T_CHAR)}});
  // c@0, bit-field unit @2 (2 bytes), l@4, d@8, size rounded to 4.
  EXPECT_EQ(member_offset(s, "c"), 0);
  // a takes 3 bits and b the next 5, so they share one int unit and report the same byte offset.
  // Their position inside the unit is kept in bit_offset.
  EXPECT_EQ(member_offset(s, "a"), 2);
  EXPECT_EQ(member_offset(s, "b"), 2);
  EXPECT_EQ(member_offset(s, "l"), 4);
  EXPECT_EQ(member_offset(s, "d"), 8);
  // d ends at byte 9, and the next multiple of the struct alignment 4 is 12.
  EXPECT_EQ(type_size(s), 12);
  EXPECT_EQ(type_align(s), 4);
}

TEST_F(Types, UnionSizeIsTheLargestMemberAndZeroWhenOneIsIncomplete) {
  align[T_LONG] = 4;
  type_desc *u = P.aggregate(T_UNION, {{"c", P.array(5, T_CHAR)}, {"l", P.scalar(T_LONG)}});
  // The largest member has 5 bytes, but the long requires alignment 4, so the size is rounded up
  // to 8.
  EXPECT_EQ(type_size(u), 8);
  EXPECT_EQ(member_offset(u, "l"), 0);
  // The array of 0 chars has no known size, which makes the whole union 0 instead of the 1 byte
  // its char would give.
  type_desc *incomplete = P.aggregate(T_UNION, {{"c", P.scalar(T_CHAR)}, {"a", P.array(0, T_CHAR)}});
  EXPECT_EQ(type_size(incomplete), 0);
}

TEST_F(Types, MemberOfAnonymousStructInsideAUnion) {
  type_desc *inner = P.aggregate(T_STRUCT, {{"x", P.scalar(T_INT)}, {"y", P.scalar(T_LONG)}});
  // Members with an empty name are transparent to the lookup: y is found through the unnamed union
  // and the unnamed struct inside it.
  type_desc *u = P.aggregate(T_UNION, {{"w", P.scalar(T_CHAR)}, {"", inner}});
  type_desc *outer = P.aggregate(T_STRUCT, {{"pad", P.scalar(T_LONG)}, {"", u}});
  struct_member *m = find_member(outer->exact, "y");
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->type->flags, T_LONG);
  // The unnamed union starts after the 4-byte pad, the inner struct starts at 0 within the union,
  // and y follows the 2-byte x, which gives 6.
  EXPECT_EQ(member_offset(outer, "y"), 4 + 2);
  EXPECT_EQ(find_member(outer->exact, "nothing"), nullptr);
}

TEST_F(Types, StructWithoutMembersHasNoAlignment) {
  // The node has no member descriptor at all. Its size is simply 0, but there is no member to take
  // an alignment from.
  type_desc *s = P.scalar(T_STRUCT);
  EXPECT_EQ(type_size(s), 0);
  EXPECT_EXIT(type_align(s), ::testing::ExitedWithCode(1), "internal error");
}

TEST_F(Types, PrintingFollowsTheQualifierOrder) {
  struct printed_case {
    type_desc *t;
    const char *text;
  };
  type_desc *fn = P.node(T_FUNCTION, P.node(T_VOID));
  fn->exact = P.members({{"a", P.scalar(T_INT)}});
  P.keep(fn);
  type_desc *attr = P.scalar(T_INT | Q_VOLATILE);
  attr->attr = mystrdup("near");
  // Register number 1 is printed by its name, as "reg(a)" in the table below.
  attr->reg = 1;
  const printed_case cases[] = {
    {P.scalar(T_CHAR | Q_UNSIGNED | Q_BOOL), "bool unsigned char"},
    {P.scalar(T_CHAR | Q_CONST | Q_STRINGCONST | Q_VOLATILE), "const string-const volatile char"},
    {P.keep(P.node(T_NPOINTER | Q_CONST, P.node(T_LONG))), "const near-pointer to long"},
    {P.array(7, T_SHORT), "array [size 7] of short"},
    {P.scalar(vector_code(T_FLOAT, 4)), "vector [size 4] of float"},
    {attr, "volatile attr(near) reg(a) int"},
    {fn, "function with parameters ( 0.: ident: a; int) returning void"},
    {P.aggregate(T_STRUCT, {{"x", P.scalar(T_INT)}}), "struct with components { 0.: ident: x; int} "},
    {nullptr, "empty type "},
  };
  // The depth has to be above 0 for the function and struct cases, whose expected text includes
  // their members.
  print_member_depth = 2;
  for (const printed_case &c : cases) EXPECT_EQ(capture([&](FILE *f) { print_type(f, c.t); }), c.text);
  print_member_depth = 0;  // members are left out
  // Index 7 is the struct entry of the table, counted from 0. A case inserted before it must move
  // this index too.
  EXPECT_EQ(capture([&](FILE *f) { print_type(f, cases[7].t); }), "struct with components {} ");
  var_desc *v = P.var("k", SC_STATIC, P.scalar(T_INT));
  EXPECT_EQ(capture([&](FILE *f) { print_var(f, v); }), "ident: k: int");
}

TEST_F(Types, CloneDuplicatesAttributesAndSharesMembers) {
  type_desc *s = P.aggregate(T_STRUCT, {{"x", P.scalar(T_INT)}});
  // The pointer gets a clone of s, because s is already kept by the pool and may belong to one
  // chain only.
  type_desc *p = P.keep(P.node(T_NPOINTER, clone_typ(s)));
  p->attr = mystrdup("a1");
  type_desc *c = P.keep(clone_typ(p));
  ASSERT_NE(c, p);
  EXPECT_NE(c->attr, p->attr);
  EXPECT_STREQ(c->attr, "a1");
  // The copy goes down the chain, so each type can be freed by itself. The member descriptor is
  // the exception: both chains point at the same one, which must outlive them.
  EXPECT_NE(c->next, p->next);
  EXPECT_EQ(c->next->exact, s->exact);
  EXPECT_EQ(clone_typ(nullptr), nullptr);
}

TEST_F(Types, FreeingAnIntWithANextIsAnInternalError) {
  // Neither node is given to the pool, since this test frees them by hand. The failing freetyp
  // runs in a child process and leaves both nodes intact here.
  type_desc *t = P.node(T_INT, P.node(T_INT));
  EXPECT_EXIT(freetyp(t), ::testing::ExitedWithCode(1), "internal error");
  freetyp(t->next);
  // Without this cut the second freetyp would stop at the same internal error, and next would
  // point at freed memory.
  t->next = nullptr;
  debug_mask = 8;
  testing::internal::CaptureStdout();
  freetyp(t);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "freetyp: int\n");
}

TEST_F(Types, ConstantTypesAndVolatileOperands) {
  // An array counts as constant through its element type. A pointer is judged by its own
  // qualifier, so the pointer to const char below is not constant.
  EXPECT_TRUE(type_is_constant(P.keep(P.node(T_ARRAY, P.node(T_CHAR | Q_CONST)))));
  EXPECT_TRUE(type_is_constant(P.scalar(T_INT | Q_CONST)));
  EXPECT_FALSE(type_is_constant(P.keep(P.node(T_NPOINTER, P.node(T_CHAR | Q_CONST)))));

  var_desc *vol = P.var("v", SC_STATIC, P.scalar(T_INT | Q_VOLATILE));
  // The pointer itself is not volatile, only the int it points at, and an operand naming the
  // pointer still counts as volatile.
  var_desc *ptv = P.var("p", SC_AUTO, P.keep(P.node(T_NPOINTER, P.node(T_INT | Q_VOLATILE))));
  operand o{};
  o.flags = OP_VAR;
  o.v = vol;
  EXPECT_TRUE(operand_is_volatile(&o));
  vol->reg = 9;  // a variable in a register is not volatile memory
  EXPECT_FALSE(operand_is_volatile(&o));
  o.v = ptv;
  EXPECT_TRUE(operand_is_volatile(&o));
  operand d{};
  d.flags = OP_REG | DREFOBJ;
  d.reg = 8;
  // A dereferenced register has no variable to ask, so the qualifier in dtyp has to tell that the
  // object behind it is volatile.
  d.dtyp = T_INT | Q_PVOLATILE;
  EXPECT_TRUE(operand_is_volatile(&d));
  IC ic{};
  ic.code = IC_ADD;
  ic.typf = T_INT | Q_VOLATILE;
  EXPECT_TRUE(ic_is_volatile(&ic));
  ic.code = IC_LABEL;  // typf is a label number there
  EXPECT_FALSE(ic_is_volatile(&ic));
}

TEST_F(Types, ArgumentSizeCountsStackParametersOnly) {
  // The first 16-bit parameter goes in the accumulator; the others go on the
  // stack unless the target passes them in registers.
  type_desc *fn = P.node(T_FUNCTION, P.node(T_INT));
  // The unnamed void at the end closes the parameter list and takes no space, which is why the
  // loop below stops after three members.
  fn->exact = P.members({{"a", P.scalar(T_INT)}, {"b", P.scalar(T_LONG)}, {"c", P.scalar(T_CHAR)}, {"", P.scalar(T_VOID)}});
  P.keep(fn);
  int64_t expected = 0;
  // One state runs through all the parameters in order, since a register given to one parameter is
  // no longer free for the next.
  arg_state st{0, 0};
  for (int i = 0; i < 3; ++i) {
    const type_desc *pt = fn->exact->members[i].type;
    if (!argument_register(&st, pt, 0, fn)) {
      expected += type_size(pt);
      // Rounds the running sum up after each stack parameter: with an alignment of 2, a sum of 5
      // becomes 6.
      if (align_arguments > 1) expected = (expected + align_arguments - 1) / align_arguments * align_arguments;
    }
  }
  EXPECT_EQ(function_argument_size(fn), expected);
  EXPECT_GT(expected, 0);
  fn->exact->members[0].type = fn->exact->members[3].type;  // void in the middle
  EXPECT_EXIT(function_argument_size(fn), ::testing::ExitedWithCode(1), "internal error");
  // Puts a real type back in place of the void. The pool frees types from its own list, so
  // swapping these pointers neither loses a type nor frees one twice.
  fn->exact->members[0].type = fn->exact->members[1].type;
}

TEST_F(Types, InverseCharacterMapRoundTrips) {
  reset_inverse_char_map();
  // The mask brings the target character into the range 0 to 255, in case it comes back negative.
  for (int c : {'A', 'z', '0', ' '}) EXPECT_EQ(host_char(target_char(c) & 0xff), c);
  char text[] = "Hi";
  // The range covers the terminator too; it is left untranslated, because the conversion back
  // needs the zero to find the end.
  for (char &c : text)
    if (c) c = static_cast<char>(target_char(static_cast<unsigned char>(c)));
  convert_to_host_text(text);
  EXPECT_STREQ(text, "Hi");
}
