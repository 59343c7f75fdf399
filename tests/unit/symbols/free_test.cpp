// Releasing variables: the warnings about unused and unassigned automatic
// scalars, the debug traces, function information records and initializers.
#include "symbols_fixture.h"

#include "main/function_info.h"
#include "supp/initlist.h"

namespace {

// One variable and the warnings expected when its block closes. The type is given as a function,
// so that each run of the loop builds a fresh one for its variable instead of sharing a type
// across cases.
struct warning_case {
  const char *what;
  int storage_class;
  type_desc *(*make_type)();
  uint64_t flags;
  bool never_assigned;
  bool never_used;
};

type_desc *int_type() { return Symbols::type(T_INT); }
type_desc *pointer_type() { return Symbols::type(T_FPOINTER3, Symbols::type(T_CHAR)); }
type_desc *double_type() { return Symbols::type(T_DOUBLE); }
type_desc *array_type() { return Symbols::array_of(3, T_INT); }
type_desc *struct_type() { return Symbols::type(T_STRUCT); }

// Only automatic and register scalars can warn. Taking the address silences both warnings, because
// the variable may then be read or written through the pointer.
const warning_case warning_cases[] = {
  {"untouched int", SC_AUTO, int_type, 0, true, true},
  {"x = 1 only", SC_AUTO, int_type, V_ASSIGNED, false, true},
  {"f(x) only", SC_AUTO, int_type, V_USED, true, false},
  {"assigned and used", SC_AUTO, int_type, V_ASSIGNED | V_USED, false, false},
  {"register pointer", SC_REGISTER, pointer_type, 0, true, true},
  {"double", SC_AUTO, double_type, V_USED, true, false},
  {"int a[3]", SC_AUTO, array_type, 0, false, false},
  {"struct", SC_AUTO, struct_type, 0, false, false},
  {"g(&x)", SC_AUTO, int_type, V_ADDRESS_TAKEN, false, false},
  {"static", SC_STATIC, int_type, 0, false, false},
  {"typedef", SC_TYPEDEF, int_type, 0, false, false},
};

bool contains(const std::string &s, const std::string &part) { return s.find(part) != std::string::npos; }

}  // namespace

TEST_F(Symbols, UnusedAndUnassignedScalarsWarn) {
  diag_pos.function_name = "f";
  for (const warning_case &c : warning_cases) {
    open_levels(1);
    var_desc *v = add_var("x", c.make_type(), c.storage_class, nullptr);
    v->flags |= c.flags;
    // Closing the block releases the variable, and that is when the warnings appear, so the call
    // itself runs inside the capture.
    std::string err = stderr_of([] { leave_block(); });
    EXPECT_EQ(contains(err, "warning 64 in function \"f\": var <x> was never assigned a value\n"),
              c.never_assigned)
        << c.what << ": " << err;
    EXPECT_EQ(contains(err, "warning 65 in function \"f\": var <x> was never used\n"), c.never_used)
        << c.what << ": " << err;
    // Closes the file level that open_levels also opened, so that the next case starts without any
    // open level.
    leave_block();
  }
  // Warnings must not be counted as errors.
  EXPECT_EQ(diag.error_count, 0);
}

TEST_F(Symbols, UnnamedTemporariesNeverWarn) {
  open_levels(1);
  var("", SC_AUTO);
  EXPECT_EQ(stderr_of([] { leave_block(); }), "");
}

TEST_F(Symbols, WarningsAreOffByDefault) {
  // Returns the diagnostics to their defaults; the variable below is neither assigned nor used and
  // would otherwise bring both warnings.
  diag_reset();
  open_levels(1);
  var("quiet", SC_AUTO);
  EXPECT_EQ(stderr_of([] { leave_block(); }), "");
}

TEST_F(Symbols, AnEmptyNameThatIsNotTheSharedOneIsAnInternalError) {
  var_desc *v = new_var_record(1, 0, nullptr, nullptr);
  // This string equals the shared empty identifier in content but not in address, and free_var
  // tells them apart by the address.
  static char own_empty[1] = "";
  v->identifier = own_empty;
  EXPECT_EXIT(free_var(v), testing::ExitedWithCode(1), "internal error 0 in line [0-9]+ of file declaration.c");
  // free_var ended only the child process, so the record still exists here and is released
  // directly; its static name needs no freeing.
  myfree(v);
}

TEST_F(Symbols, DebugBit2TracesCreationAndRelease) {
  open_levels(1);
  debug_mask = 2;
  var_desc *x = nullptr;
  std::string out = stdout_of([&x] {
    // A parameter's word carries extra bits; the trace shows its class alone.
    add_var("p", type(T_INT), SC_AUTO | ADD_VAR_PARAMETER | ADD_VAR_ASSIGNED, nullptr)->flags |= V_USED;
    x = var("x", SC_AUTO);
    x->flags |= V_USED | V_ASSIGNED;
    var_desc *f = add_var("f", function_type(), SC_STATIC, nullptr);
    f->fi = new_fi();
    free_var(f);  // taken out of its list by hand below
  });
  // max_offset=2 comes from x alone: the parameter is reported as such and takes no automatic
  // space. The last line shows that free_var also releases the function information attached to f.
  EXPECT_EQ(out,
            "add_var(): p\nstorage_class=1\nparameter\n"
            "add_var(): x\nstorage_class=1\nauto\nmax_offset=2\n"
            "add_var(): f\nstorage_class=3\n"
            "free_var f, pri=0\nfree_fi of function f\nend free_fi of function f\n");
  // f was the last of level 1's list: cut it off before the level closes.
  ASSERT_NE(x, nullptr);
  x->next = nullptr;
  debug_mask = 0;
}

TEST_F(Symbols, InitializersGoToTheirReleaseHook) {
  // The hook is a lambda without captures, so it can reach the counter only because it is static.
  // It is reset below so that a repeated run starts from 0.
  static int released;
  released = 0;
  symbol_hook.free_clist = [](InitEntry *list) {
    ++released;
    myfree(list);
  };
  enter_file_scope();
  // The list comes from mymalloc because the hook, which takes it over when the variable is
  // released, gives it to myfree.
  auto *init = static_cast<InitEntry *>(mymalloc(sizeof(InitEntry)));
  *init = InitEntry{};
  add_var("v", type(T_INT), SC_STATIC | ADD_VAR_ASSIGNED, init);
  leave_block();
  EXPECT_EQ(released, 1);
}

