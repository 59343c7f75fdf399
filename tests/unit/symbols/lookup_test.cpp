// Lookup of variables and tags: level order, external identifiers with and
// without hash table, the mark of earlier units, tags and their names.
#include "symbols_fixture.h"

#include "frontend/token_stream.h"

TEST_F(Symbols, InnerLevelsHideOuterOnes) {
  enter_file_scope();
  var_desc *file_a = var("a", SC_STATIC);
  var_desc *ext_b = var("b", SC_EXTERN);
  enter_block();
  var_desc *fn_a = var("a", SC_AUTO);
  enter_block();
  var_desc *inner_a = var("a", SC_AUTO);
  EXPECT_EQ(find_var("a", 0), inner_a);
  EXPECT_EQ(find_var("a", 2), inner_a);
  EXPECT_EQ(find_var("b", 0), ext_b);
  EXPECT_EQ(find_var("b", 1), nullptr);  // externals only with min_level 0
  EXPECT_EQ(find_var("", 0), nullptr);
  EXPECT_EQ(find_var("zz", 0), nullptr);
  leave_block();
  EXPECT_EQ(find_var("a", 0), fn_a);
  EXPECT_EQ(find_var("a", 1), fn_a);
  for (var_desc *v : {fn_a, inner_a}) v->flags |= V_USED | V_ASSIGNED;
  leave_block();
  EXPECT_EQ(find_var("a", 0), file_a);
  EXPECT_EQ(find_visible_var("a"), file_a);
}

TEST_F(Symbols, ExternsInBlocksAreFileScopeNames) {
  open_levels(2);
  current_token_line = 42;
  current_token_file = "unit.c";
  var_desc *e = add_var("later", function_type(), SC_EXTERN, nullptr);
  EXPECT_EQ(e->nesting, 2);
  EXPECT_EQ(e->line, 42);
  EXPECT_STREQ(e->file, "unit.c");
  current_token_line = 0;
  current_token_file = nullptr;
  leave_block();
  leave_block();
  // The name belongs to file scope: still readable after the function.
  EXPECT_EQ(find_ext_var("later"), e);
  EXPECT_STREQ(e->identifier, "later");
}

// `int a; { extern int a; a = 1; }`: the inner declaration names the external
// object, not the function's variable, until its block closes.
TEST_F(Symbols, BlockExternsHideOuterBlockVariables) {
  enter_file_scope();
  var_desc *file_a = var("a", SC_EXTERN);
  enter_block();
  var_desc *local_a = var("a", SC_AUTO);
  var_desc *local_b = var("b", SC_AUTO);
  enter_block();
  make_visible_here(file_a);                 // an existing external declared again
  var_desc *new_b = var("b", SC_EXTERN);     // a new one
  EXPECT_EQ(find_var("b", 0), local_b);      // add_var alone leaves it to the externals
  make_visible_here(new_b);
  EXPECT_EQ(find_var("a", 0), file_a);
  EXPECT_EQ(find_var("b", 0), new_b);
  EXPECT_EQ(find_var("b", 2), new_b);
  leave_block();
  EXPECT_EQ(find_var("a", 0), local_a);
  EXPECT_EQ(find_var("b", 0), local_b);
  for (var_desc *v : {local_a, local_b}) v->flags |= V_USED | V_ASSIGNED;
  leave_block();
  EXPECT_EQ(find_var("b", 0), new_b);
}

TEST_F(Symbols, EarlierUnitVariablesAreHiddenFromNormalLookup) {
  enter_file_scope();
  var_desc *old_v = var("old", SC_EXTERN);
  var_desc *lib = var("__mulint16", SC_EXTERN);
  lib->flags |= V_LIBRARY;
  mark_externals_from_earlier_unit();
  EXPECT_TRUE(old_v->flags & V_EARLIER_UNIT);
  EXPECT_FALSE(lib->flags & V_EARLIER_UNIT);
  EXPECT_EQ(find_var("old", 0), nullptr);
  EXPECT_EQ(find_ext_var("old"), old_v);
  EXPECT_EQ(find_var("__mulint16", 0), lib);
}

TEST_F(Symbols, FormatFunctionsAreMarked) {
  enter_file_scope();
  struct {
    const char *name;
    bool function;
    uint64_t mark;
  } cases[] = {
    {"printf", true, V_PRINTFLIKE}, {"fprintf", true, V_PRINTFLIKE}, {"sprintf", true, V_PRINTFLIKE},
    {"scanf", true, V_SCANFLIKE},   {"fscanf", true, V_SCANFLIKE},   {"sscanf", true, V_SCANFLIKE},
    {"snprintf", true, 0},          {"printf", false, 0},
  };
  for (const auto &c : cases) {
    enter_block();  // a fresh scope per case, so names may repeat
    var_desc *v = add_var(c.name, c.function ? function_type() : type(T_INT), SC_EXTERN, nullptr);
    EXPECT_EQ(v->flags & (V_PRINTFLIKE | V_SCANFLIKE), c.mark) << c.name << " function " << c.function;
    leave_block();
  }
}

// The same declarations and lookups with every table size, including none.
class SymbolsHashSize : public Symbols, public testing::WithParamInterface<int64_t> {};

TEST_P(SymbolsHashSize, ExternalLookupsDoNotDependOnTheTable) {
  init_external_identifiers(GetParam());
  enter_file_scope();
  std::vector<var_desc *> declared;
  char name[32];
  for (int i = 0; i < 3000; ++i) {
    snprintf(name, sizeof name, "ext_%d", i);
    declared.push_back(var(name, SC_EXTERN));
  }
  // A second declaration of a name (cross-module leftovers): the first wins.
  var_desc *twin = var("ext_7", SC_EXTERN);
  for (int i = 0; i < 3000; ++i) {
    snprintf(name, sizeof name, "ext_%d", i);
    ASSERT_EQ(find_var(name, 0), declared[i]) << name;
  }
  EXPECT_NE(twin, declared[7]);
  EXPECT_EQ(find_ext_var("ext_3000"), nullptr);
  EXPECT_EQ(find_ext_var(""), nullptr);
  leave_block();
  enter_file_scope();
  EXPECT_EQ(find_ext_var("ext_1"), nullptr);  // emptied with the unit
  var_desc *again = var("ext_1", SC_EXTERN);
  EXPECT_EQ(find_ext_var("ext_1"), again);
}

INSTANTIATE_TEST_SUITE_P(Sizes, SymbolsHashSize, testing::Values(0, 1, 1000));

// ---- tags --------------------------------------------------------------------------

TEST_F(Symbols, TagsNewestLevelFirstOldestEntryFirst) {
  enter_file_scope();
  struct_desc *outer = add_sd(new_struct_desc(0), T_STRUCT);
  add_si("s", outer);
  enter_block();
  struct_desc *first = add_sd(new_struct_desc(0), T_UNION);
  struct_desc *second = add_sd(new_struct_desc(0), T_ENUM);
  add_si("s", first);
  add_si("s", second);
  EXPECT_EQ(find_struct("s", 0), first);
  EXPECT_EQ(find_struct("s", 1), first);
  EXPECT_EQ(find_struct("t", 0), nullptr);
  EXPECT_EQ(sd_kind(first), T_UNION);
  EXPECT_EQ(sd_kind(second), T_ENUM);
  leave_block();
  EXPECT_EQ(find_struct("s", 0), outer);
  EXPECT_EQ(find_struct("s", 1), nullptr);  // below the current level
}

TEST_F(Symbols, DeclarationsRecordKindCompletenessAndName) {
  enter_file_scope();
  struct_desc *sd = add_sd(new_struct_desc(0), T_STRUCT);
  EXPECT_STREQ(sd_tag_name(sd), "");
  EXPECT_FALSE(sd_complete(sd));
  set_sd_complete(sd);
  EXPECT_TRUE(sd_complete(sd));
  add_si("point", sd);
  EXPECT_STREQ(sd_tag_name(sd), "point");
  struct_desc stranger{};
  EXPECT_EQ(sd_kind(&stranger), 0);
  EXPECT_STREQ(sd_tag_name(&stranger), "");
}

// void f(struct s *p); declares s in the prototype scope (level 1).
TEST_F(Symbols, PrototypeOnlyTagsKeepAPlaceholderName) {
  enter_file_scope();
  enter_block();
  struct_desc *sd = add_sd(new_struct_desc(0), T_STRUCT);
  add_si("s", sd);
  leave_block();
  EXPECT_STREQ(sd_tag_name(sd), "<prototype-only>");
  EXPECT_EQ(find_struct("s", 0), nullptr);
  // The declaration lives on with the types that point at it.
  type_desc *t = type(T_NPOINTER, type(T_STRUCT));
  t->next->exact = sd;
  add_var("p", t, SC_EXTERN, nullptr);
  EXPECT_EQ(sd_kind(find_var("p", 0)->vtyp->next->exact), T_STRUCT);
}

TEST_F(Symbols, MembersAreFreedWithTheirDeclaration) {
  enter_file_scope();
  struct_desc *sd = add_sd(new_struct_desc(2), T_STRUCT);
  sd->members[0].identifier = mystrdup("x");
  sd->members[0].type = type(T_INT);
  sd->members[1].identifier = empty_identifier;  // anonymous member
  sd->members[1].type = array_of(4, T_CHAR);
  set_sd_complete(sd);
  leave_block();  // ASan reports any member left behind
  EXPECT_EQ(sd_kind(sd), 0);
}

TEST_F(Symbols, DebugBit1TracesTags) {
  enter_file_scope();
  struct_desc *sd = add_sd(new_struct_desc(0), T_STRUCT);
  debug_mask = 1;
  std::string out = stdout_of([sd] {
    add_si("s", sd);
    find_struct("s", 0);
    find_struct("q", 0);
  });
  char p[32];
  snprintf(p, sizeof p, "%p", static_cast<void *>(sd));
  EXPECT_EQ(out, std::string("add_si s (nesting=0)->") + p + "\nfound tag <s> at nesting 0->" + p +
                     "\ndidn't find tag <q>\n");
}

TEST_F(Symbols, IdentifierStringsAreOwnedCopies) {
  enter_file_scope();
  char text[] = "name_with_tail";
  char *copy = add_identifier(text, 4);
  text[0] = 'X';
  EXPECT_STREQ(copy, "name");
  EXPECT_EQ(add_identifier("", 0), empty_identifier);
  EXPECT_EQ(add_file_identifier("abc", 0), empty_identifier);
  enter_block();
  char *file_name = add_file_identifier("param", 5);
  leave_block();
  EXPECT_STREQ(file_name, "param");  // survives the prototype scope
}
