// Driver pieces the command-line tests cannot reach yet: the parser's lists,
// output names, the include hook of the dependency line, predefined macros,
// the C99 messages and gen_function's checks.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "machines/target.h"
#include "main/diag.h"
#include "main/driver.h"
#include "main/messages.h"
#include "main/settings.h"
#include "supp/types.h"

namespace {

namespace fs = std::filesystem;

// The tests call the driver's pieces directly and check their results in the option table, the
// message table, the global unit and real files. Options, messages and positions are global, so
// they are reset around every test. Files go to a temporary directory that is made before a test
// and removed after it. Other globals, such as the hooks and the mode flags, are put back by the
// tests that change them.
class Driver : public ::testing::Test {
 protected:
  void SetUp() override {
    diag_reset();
    reset_option_tables();
    // The process number keeps test programs that run at the same time out of each other's
    // directory.
    dir = fs::temp_directory_path() / ("kelp_driver_" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override {
    fs::remove_all(dir);
    reset_option_tables();
    diag_reset();
  }
  std::string path(const char *name) const { return (dir / name).string(); }
  // Reads the whole file; one that cannot be opened gives an empty string, not an error.
  static std::string contents(const std::string &p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  fs::path dir;
};

TEST_F(Driver, CommandLineKeepsInputsAndPreprocessorArgumentsInOrder) {
  // "-O=" ends at its equals sign and so takes the next argument, "7", as its value. "-D" alone
  // does not: it is passed on as it is, and "y.c" after it remains an input.
  const char *args[] = {"kelp", "-DA=1", "x.c", "-Iinc", "-O=", "7", "-D", "y.c", "-IB", "-warn=163"};
  command_line cl;
  parse_command_line(10, const_cast<char **>(args), cl);
  // ASSERT stops the test here, because the lines below index the list.
  ASSERT_EQ(cl.inputs.size(), 2u);
  EXPECT_STREQ(cl.inputs[0], "x.c");
  EXPECT_STREQ(cl.inputs[1], "y.c");
  ASSERT_EQ(cl.preprocessor.size(), 4u);
  EXPECT_STREQ(cl.preprocessor[0], "-DA=1");
  EXPECT_STREQ(cl.preprocessor[1], "-Iinc");
  EXPECT_STREQ(cl.preprocessor[2], "-D");
  EXPECT_STREQ(cl.preprocessor[3], "-IB");
  EXPECT_TRUE(option_given(GO_O));
  EXPECT_EQ(option_number(GO_O), 7);  // "7" was the value, not an input
  // -warn=163 has already acted on the message table during parsing.
  EXPECT_FALSE(messages[163].cls & MSG_SUPPRESSED);
  EXPECT_TRUE(option_given(GO_WARN));
}

TEST_F(Driver, DefaultsOfTheTable) {
  EXPECT_EQ(option_number(GO_MAXERRORS), 10);
  EXPECT_EQ(option_number(GO_MAXOPTPASSES), 30);
  EXPECT_EQ(option_number(GO_INLINE_SIZE), 100);
  EXPECT_EQ(option_number(GO_UNROLL_SIZE), 200);
  EXPECT_EQ(option_number(GO_INLINE_DEPTH), 1);
  EXPECT_EQ(option_number(GO_HASH_SIZE), 1000);
  EXPECT_EQ(option_number(GO_INLINE_MEMCPY), 16777215);
  EXPECT_STREQ(generic_options[GO_C11].name, "c11");
  EXPECT_STREQ(generic_options[GO_DEPFILE].name, "depfile");
  int named = 0;
  // Adds 1 for each entry with a non-empty name; the null test has to come first. The total must
  // match GO_COUNT, so an option added without a name shows up here.
  for (const option_desc &o : generic_options) named += o.name && o.name[0];
  EXPECT_EQ(named, 73);
  EXPECT_EQ(GO_COUNT, 73);
}

TEST_F(Driver, OpenOutCutsAtTheLastDotAnywhere) {
  // The last dot of the whole path is the cut, even one in a directory: "d.x/file" becomes
  // "d.asm". The case "file" therefore needs a temporary path without a dot. A null extension
  // keeps the name unchanged.
  struct {
    const char *name, *extension, *written;
  } cases[] = {
      {"a.c", "asm", "a.asm"},
      {"a.b.c", "ic1", "a.b.ic1"},
      {"d.x/file", "asm", "d.asm"},
      {"file", "dep", "file.dep"},
      {"keep.me", nullptr, "keep.me"},
  };
  fs::create_directories(dir / "d.x");
  for (const auto &c : cases) {
    FILE *f = open_out(path(c.name).c_str(), c.extension);
    ASSERT_NE(f, nullptr) << c.name;
    fclose(f);
    EXPECT_TRUE(fs::exists(path(c.written))) << c.name;
  }
}

TEST_F(Driver, OpenOutFailureNamesTheFileItTried) {
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(open_out(path("no/such.c").c_str(), "asm"), nullptr);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Couldn't open <" + path("no/such.asm") + "> for output!\n");
}

TEST_F(Driver, IncludeHookListsQuotedFilesOncePerRun) {
  std::string p = path("u.dep");
  unit.dep_file = fopen(p.c_str(), "w");
  // The test writes the start of the line itself; the hook adds a blank and a name for each new
  // file.
  fputs("u.o: u.c", unit.dep_file);
  note_included_file("inc/one.h", true);
  note_included_file("/usr/include/stdio.h", false);  // angle brackets: not without deps-for-libs
  note_included_file("inc/one.h", true);
  // Marks the option as given directly in the table, without going through the parser. From here
  // on angle-bracket files are listed too.
  generic_options[GO_DEPS_FOR_LIBS].kind |= OPT_GIVEN;
  note_included_file("/usr/include/stdlib.h", false);
  // Ends the line and gives up the file, so it must run before the contents are read; text still
  // buffered would be missing otherwise.
  finish_unit_files();
  EXPECT_EQ(contents(p), "u.o: u.c inc/one.h /usr/include/stdlib.h\n");
  EXPECT_EQ(unit.dep_file, nullptr);
  // Without a dependency file the hook does nothing; a second finish is harmless.
  note_included_file("inc/two.h", true);
  finish_unit_files();
}

TEST_F(Driver, PredefinedMacrosAfterTheTargetsOwn) {
  // Needed first, since the list begins with the target's macros.
  ASSERT_TRUE(target_init());
  c99_mode = true;
  opt_speed = opt_size = false;
  std::vector<std::string> m = predefined_macros();
  int count = target_macro_count();
  // 13 fixed macros follow the target's, at count to count + 12, and C99 adds __STDC_VERSION__,
  // which makes 14. Below, C99 is off and both optimization macros are added: 13 + 2 = 15.
  ASSERT_EQ(m.size(), static_cast<size_t>(count + 14));
  for (int i = 0; i < count; i++) EXPECT_EQ(m[i], target_macro(i));
  EXPECT_EQ(m[count], "__KELP__");
  EXPECT_EQ(m[count + 12], "__noinline=__vattr(\"noinline()\")");
  EXPECT_EQ(m.back(), "__STDC_VERSION__=199901L");
  c99_mode = false;
  opt_speed = opt_size = true;
  m = predefined_macros();
  EXPECT_EQ(m.size(), static_cast<size_t>(count + 15));
  EXPECT_EQ(m[m.size() - 2], "__OPTSPEED__");
  EXPECT_EQ(m.back(), "__OPTSIZE__");
  // Puts the mode flags back to the values set at the start of this test.
  c99_mode = true;
  opt_speed = opt_size = false;
}

TEST_F(Driver, C99MakesFourMessagesMandatoryAfterDontwarn) {
  dontwarn_handler("=161,67");
  EXPECT_TRUE(messages[161].cls & MSG_SUPPRESSED);
  // Must run after -dontwarn: it clears the suppression of 161 and 67 as well as setting the
  // mandatory bit.
  make_c99_messages_mandatory();
  for (int n : {67, 161, 155, 156}) {
    EXPECT_TRUE(messages[n].cls & MSG_MANDATORY) << n;
    EXPECT_FALSE(messages[n].cls & MSG_SUPPRESSED) << n;
  }
  // Now -dontwarn refuses them.
  diag_pos.replaying_tokens = true;
  EXPECT_EXIT(dontwarn_handler("=161"), ::testing::ExitedWithCode(1), "^error 160: message number 161");
}

TEST_F(Driver, GenFunctionWithoutFunctionInfoIsAnInternalError) {
  // Zero initialization leaves v.fi null, which is the condition under test.
  var_desc v{};
  char name[] = "f";
  v.identifier = name;
  diag_pos.replaying_tokens = true;
  EXPECT_EXIT(gen_function(nullptr, &v, 0), ::testing::ExitedWithCode(1),
              "^error 158: internal error 0 in line 300 of file main.c !!\naborting");
}

// Lives outside the test because the hook lambdas capture nothing.
int hook_calls = 0;

TEST_F(Driver, GenFunctionDoesNothingAfterErrors) {
  var_desc v{};
  char name[] = "g";
  v.identifier = name;
  v.fi = reinterpret_cast<function_info *>(&v);  // any record: only its presence is checked here
  // This hook adds 1 and the next adds 10, so a total of 11 means that each ran exactly once.
  cross_module_hook.optimize_function = [](var_desc *) { hook_calls++; };
  cross_module_hook.generate_function = [](FILE *, var_desc *) { hook_calls += 10; };
  hook_calls = 0;
  gen_function(nullptr, &v, 0);
  gen_function(nullptr, &v, 1);
  EXPECT_EQ(hook_calls, 11);
  // gen_function also records the name for later diagnostics.
  EXPECT_STREQ(diag_pos.function_name, "g");
  diag.error_count = 1;
  gen_function(nullptr, &v, 0);
  EXPECT_EQ(hook_calls, 11);
  // The hooks are global and the fixture does not clear them, so they would stay set for later
  // tests.
  cross_module_hook = cross_module_hooks{};
}

}  // namespace
