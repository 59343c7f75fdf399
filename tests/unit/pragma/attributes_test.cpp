// Attribute texts of functions: every attribute form, lists with both
// separators, and the messages of bad lists.
#include <string>

#include "frontend/declaration_symbols.h"
#include "pragma_fixture.h"

namespace {

using Attributes = PragmaTest;

TEST_F(Attributes, TextWithoutAttributesCreatesNoRecord) {
  // The text is not empty, but neither section nor entry is evaluated here, so f ends with a null
  // record just like g, which has no text at all.
  var_desc *f = function("f", "section(text);entry");
  apply_function_attributes(f);
  EXPECT_EQ(f->fi, nullptr);
  var_desc *g = function("g");
  apply_function_attributes(g);
  EXPECT_EQ(g->fi, nullptr);
}

TEST_F(Attributes, MemoryClassesFillUseAndChangeLists) {
  // The leading semicolon and the blank before 7 are both accepted. A memory class becomes an
  // entry with a null v and its number in flags, so 3 and 7 land in use_list and 5 in change_list.
  var_desc *f = function("f", ";readmem(3);writemem(5);readmem( 7)");
  apply_function_attributes(f);
  ASSERT_NE(f->fi, nullptr);
  const function_info *fi = f->fi;
  EXPECT_EQ(fi->flags, FI_ALL_USES | FI_ALL_MODS);
  ASSERT_EQ(fi->use_cnt, 2);
  EXPECT_EQ(fi->use_list[0].v, nullptr);
  EXPECT_EQ(fi->use_list[0].flags, 3);
  EXPECT_EQ(fi->use_list[1].flags, 7);
  ASSERT_EQ(fi->change_cnt, 1);
  EXPECT_EQ(fi->change_list[0].v, nullptr);
  EXPECT_EQ(fi->change_list[0].flags, 5);
  EXPECT_EQ(fi->call_cnt, 0);
  // The value set by new_fi: attributes say nothing about the inline size, so it stays unknown.
  EXPECT_EQ(fi->inline_size, -1);
}

TEST_F(Attributes, VariableListsTakeCommaSlashAndWhiteSpace) {
  var_desc *a = syms.add("a", T_INT);
  var_desc *b = syms.add("b", T_LONG | Q_UNSIGNED);
  var_desc *c = syms.add("_c9", T_CHAR | Q_VOLATILE, 1);  // visible block-scope variable
  var_desc *f = function("f", "varused( a , b/_c9 );varchanged(b)");
  EXPECT_EQ(attributes_stderr(f), "");
  const function_info *fi = f->fi;
  EXPECT_EQ(fi->flags, FI_ALL_USES | FI_ALL_MODS);
  ASSERT_EQ(fi->use_cnt, 3);
  EXPECT_EQ(fi->use_list[0].v, a);
  // For a variable, flags carries its whole type word including the qualifiers; for a memory class
  // the same field carries the class number.
  EXPECT_EQ(fi->use_list[0].flags, T_INT);
  EXPECT_EQ(fi->use_list[1].v, b);
  EXPECT_EQ(fi->use_list[1].flags, T_LONG | Q_UNSIGNED);
  EXPECT_EQ(fi->use_list[2].v, c);
  EXPECT_EQ(fi->use_list[2].flags, T_CHAR | Q_VOLATILE);
  ASSERT_EQ(fi->change_cnt, 1);
  EXPECT_EQ(fi->change_list[0].v, b);
}

// A bad list stops at the bad element; the rest of the text still applies.
TEST_F(Attributes, UnknownVariableEndsOnlyItsList) {
  var_desc *a = syms.add("a", T_INT);
  syms.add("b", T_INT);
  // Traced: a is recorded, zz raises error 82, and b is not looked at although it exists. Scanning
  // then goes on with varchanged(a) and noreturn().
  var_desc *f = function("f", "varused(a,zz,b);varchanged(a);noreturn()");
  EXPECT_EQ(attributes_stderr(f), "error 82: unknown identifier <zz>\n");
  EXPECT_EQ(diag.error_count, 1);
  const function_info *fi = f->fi;
  ASSERT_EQ(fi->use_cnt, 1);
  EXPECT_EQ(fi->use_list[0].v, a);
  EXPECT_EQ(fi->change_cnt, 1);
  // FI_ALL_USES is set although the varused list broke off after one entry.
  EXPECT_EQ(fi->flags, FI_ALL_USES | FI_ALL_MODS | FI_NEVER_RETURNS);
}

TEST_F(Attributes, LongVariableNameIsCutTo511Characters) {
  std::string name(600, 'v');
  // The buffer limit shows in two ways: the message quotes 511 of the 600 characters, and later
  // the full name finds a variable whose own name is those 511 characters.
  var_desc *f = function("f", ("varused(" + name + ")").c_str());
  EXPECT_EQ(attributes_stderr(f), "error 82: unknown identifier <" + name.substr(0, 511) + ">\n");
  syms.add(name.substr(0, 511).c_str(), T_SHORT);
  // free_fi gets the pointer by value and cannot clear f->fi. Without the assignment that follows,
  // the next run would work on a freed record.
  free_fi(f->fi);
  f->fi = nullptr;
  EXPECT_EQ(attributes_stderr(f), "");
  EXPECT_EQ(f->fi->use_cnt, 1);
}

TEST_F(Attributes, EmptyIdentifierIsFatal) {
  syms.add("a", T_INT);
  // In turn: no name at all, nothing after a separator, only a blank between two separators, and a
  // name that starts with a digit.
  for (const char *text : {"varused()", "varused(a,)", "varchanged(a/ /a)", "varused(1a)"}) {
    var_desc *f = function("f", text);
    // The call runs in a child process, so its exit does not end the loop, and the record it may
    // create does not reach this process.
    EXPECT_EXIT(apply_function_attributes(f), ::testing::ExitedWithCode(1), "^error 76: identifier expected\naborting")
        << text;
  }
}

TEST_F(Attributes, ListEndsAtTheFirstNonSeparator) {
  var_desc *a = syms.add("a", T_INT);
  syms.add("b", T_INT);
  var_desc *c = syms.add("c", T_INT);
  // White space may surround a separator but is none itself: after a comes b, so the first list
  // ends there without a message. The second list needs neither a semicolon before it nor its
  // closing parenthesis.
  var_desc *f = function("f", "varused(a b)varused(c");
  EXPECT_EQ(attributes_stderr(f), "");
  ASSERT_EQ(f->fi->use_cnt, 2);
  EXPECT_EQ(f->fi->use_list[0].v, a);
  EXPECT_EQ(f->fi->use_list[1].v, c);
}

// Every declaration of a function applies its text again; the record must
// not list an object once per declaration.
TEST_F(Attributes, ApplyingTheTextAgainAddsNoEntries) {
  var_desc *g = syms.add("g", T_INT);
  var_desc *f = function("f", "readmem(3);writemem(4);varused(g);varchanged(g);readmem(5);regused(a)");
  // readmem(3) now stands in the type's text as well as in the function's own, so a single pass
  // already meets it twice and has to keep one entry.
  f->vtyp->attr = mystrdup(";readmem(3)");
  for (int i = 0; i < 3; i++) apply_function_attributes(f);
  const function_info *fi = f->fi;
  // The order is 3, 5, g although varused(g) precedes readmem(5) in the text: memory classes are
  // entered before variables.
  ASSERT_EQ(fi->use_cnt, 3);
  EXPECT_EQ(fi->use_list[0].flags, 3);
  EXPECT_EQ(fi->use_list[1].flags, 5);
  EXPECT_EQ(fi->use_list[2].v, g);
  ASSERT_EQ(fi->change_cnt, 2);
  EXPECT_EQ(fi->change_list[1].v, g);
  // An object and a memory class with the same number are different entries.
  var_desc *h = function("h", "varused(g);readmem(3)");
  apply_function_attributes(h);
  // T_INT is 3, so both entries hold 3 in flags and differ only in v. A duplicate check on flags
  // alone would lose one of them.
  EXPECT_EQ(h->fi->use_cnt, 2);
}

TEST_F(Attributes, RegisterListsSetSingleRegisters) {
  // Both lists add to the same register set, and the second does not replace the first.
  var_desc *f = function("f", "regused(a/x);regused( r0 , r31/btmp3 )");
  EXPECT_EQ(attributes_stderr(f), "");
  uint64_t expected = 0;
  // regs_changed has one bit per register number. The 1 is widened before the shift so that
  // numbers above 31 work too.
  for (const char *r : {"a", "x", "r0", "r31", "btmp3"}) expected |= uint64_t{1} << reg(r);
  EXPECT_EQ(f->fi->regs_changed, expected);
  EXPECT_EQ(f->fi->flags, FI_ALL_REGS);
}

TEST_F(Attributes, UnknownRegisterWarnsAndEndsTheList) {
  // regs is what survives the bad word: registers before it are kept and later ones are not
  // reached, so "a,q7,x" leaves only a. In "y;a/x" the semicolon does not separate names, so the
  // first word read is "y;a" and nothing is set.
  struct {
    const char *text, *message;
    uint64_t regs;
  } cases[] = {
      {"regused(a,q7,x)", "warning 220: unknown register \"q7\"\n", uint64_t{1} << reg("a")},
      // A pair is given by its halves; its own name is no register name here.
      {"regused(y;a/x)", "warning 220: unknown register \"y;a\"\n", 0},
      {"regused()", "warning 220: unknown register \"\"\n", 0},
      {"regused(x,)", "warning 220: unknown register \"\"\n", uint64_t{1} << reg("x")},
  };
  for (const auto &c : cases) {
    var_desc *f = function("f", c.text);
    EXPECT_EQ(attributes_stderr(f), c.message) << c.text;
    EXPECT_EQ(f->fi->regs_changed, c.regs) << c.text;
    // The set is marked complete even when the list ended early or named no register.
    EXPECT_EQ(f->fi->flags, FI_ALL_REGS) << c.text;
  }
  // Unknown registers are only warnings, unlike unknown variables, which count as errors.
  EXPECT_EQ(diag.error_count, 0);
}

TEST_F(Attributes, StackSizesAndBehaviourFlags) {
  // The second number is the largest 64-bit unsigned value and must arrive unclipped. The two
  // contradictory return attributes are both stored; neither cancels the other.
  var_desc *f = function("f", "stack1(120);stack2( 18446744073709551615 );noreturn();alwaysreturn()");
  apply_function_attributes(f);
  EXPECT_EQ(f->fi->stack1, 120u);
  EXPECT_EQ(f->fi->stack2, UINT64_MAX);
  EXPECT_EQ(f->fi->flags, FI_ALL_STACK | FI_NEVER_RETURNS | FI_ALWAYS_RETURNS);
  // Attributes need no separator between them.
  var_desc *g = function("g", "nosidefx()noinline()");
  apply_function_attributes(g);
  EXPECT_EQ(g->fi->flags, FI_NOSIDEFX | FI_NOINLINE);
  // Only the exact text with its parentheses counts.
  var_desc *h = function("h", "noreturn;noinline( )");
  apply_function_attributes(h);
  // Neither spelling matches, so there is nothing to record and no record is created.
  EXPECT_EQ(h->fi, nullptr);
}

TEST_F(Attributes, MalformedNumbersAreInternalErrors) {
  // These cover a non-digit, an empty argument, a negative number, and texts that end right after
  // the parenthesis. A number must start with a digit; there is no default of zero.
  for (const char *text : {"readmem(x)", "writemem()", "stack1(-4)", "stack2(", "readmem("}) {
    var_desc *f = function("f", text);
    EXPECT_EXIT(apply_function_attributes(f), ::testing::ExitedWithCode(1),
                "^error 158: internal error 0 in line [0-9]+ of file main.c !!\naborting")
        << text;
  }
}

}  // namespace

namespace {

// Without test hooks the names come from the symbol tables.
TEST(PragmaSymbols, AttributesFindVariablesOfTheSymbolTables) {
  // This test does not use the fixture, so lookups go through the real tables. These must be
  // initialised and a file scope opened before add_var can declare anything.
  init_external_identifiers(0);
  enter_file_scope();
  type_desc *t = new_typ();
  t->flags = T_INT;
  var_desc *g = add_var("g", t, SC_EXTERN, nullptr);
  type_desc *ft = new_typ();
  ft->flags = T_FUNCTION;
  // A function type refers to its return type through next, so that type is needed to make the
  // declaration complete.
  ft->next = new_typ();
  ft->next->flags = T_VOID;
  var_desc *f = add_var("f", ft, SC_EXTERN, nullptr);
  f->vattr = mystrdup("varused(g);varchanged(g)");
  apply_function_attributes(f);
  ASSERT_NE(f->fi, nullptr);
  ASSERT_EQ(f->fi->use_cnt, 1);
  EXPECT_EQ(f->fi->use_list[0].v, g);
  // The type word comes from the variable that was found, which shows that the real lookup
  // delivers the same data as the test hooks.
  EXPECT_EQ(f->fi->change_list[0].flags, T_INT);
  reset_symbols();  // frees the variables with their record
}

}  // namespace

namespace {

using Attributes = PragmaTest;

// __readsmem/__writesmem write into the __attr text of the function's type.
TEST_F(Attributes, MemoryAttributesOfTheTypeCount) {
  // One call must merge two texts: noreturn() from the function's own vattr and the memory classes
  // from the attr of its type.
  var_desc *f = function("f", "noreturn()");
  f->vtyp->attr = mystrdup(";readmem(3);writemem(4)");
  apply_function_attributes(f);
  EXPECT_EQ(f->fi->flags, FI_NEVER_RETURNS | FI_ALL_USES | FI_ALL_MODS);
  ASSERT_EQ(f->fi->use_cnt, 1);
  EXPECT_EQ(f->fi->use_list[0].flags, 3);
  ASSERT_EQ(f->fi->change_cnt, 1);
  EXPECT_EQ(f->fi->change_list[0].flags, 4);
}

}  // namespace
