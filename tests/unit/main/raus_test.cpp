// The end of the run: messages, order of the steps, exit status.
#include <gtest/gtest.h>

#include <cstdlib>

#include "main/diag.h"

namespace {

class Raus : public ::testing::Test {
 protected:
  void SetUp() override {
    diag_reset();
    raus_hook = raus_hooks{};
    diag_pos.replaying_tokens = true;
  }
  void TearDown() override {
    diag_reset();
    raus_hook = raus_hooks{};
  }
};

TEST_F(Raus, CleanRunExitsWithZero) { EXPECT_EXIT(raus(), ::testing::ExitedWithCode(0), "^$"); }

TEST_F(Raus, ErrorCountDecidesStatusAndPlural) {
  diag.error_count = 1;
  EXPECT_EXIT(raus(), ::testing::ExitedWithCode(1), "^1 error found!\n$");
  diag.error_count = 2;
  EXPECT_EXIT(raus(), ::testing::ExitedWithCode(1), "^2 errors found!\n$");
}

TEST_F(Raus, EndInsideDeclarationFailsTheRun) {
  diag.outside_declaration = false;
  EXPECT_EXIT(raus(), ::testing::ExitedWithCode(1), "^unexpected end of file\n$");
  diag.error_count = 1;
  EXPECT_EXIT(raus(), ::testing::ExitedWithCode(1), "^unexpected end of file\n1 error found!\n$");
}

TEST_F(Raus, BlocksCloseAfterTheSummary) {
  diag.error_count = 3;
  raus_hook.close_all_blocks = [] { fputs("closing blocks\n", stderr); };
  EXPECT_EXIT(raus(), ::testing::ExitedWithCode(1), "^3 errors found!\nclosing blocks\n$");
}

// A fatal message while raus() runs does not start it again; the run still
// ends through the first entry, with the new error in its status.
TEST_F(Raus, FatalMessageDuringRausDoesNotReenter) {
  raus_hook.close_all_blocks = [] {
    error(12);
    fputs("still closing\n", stderr);
  };
  EXPECT_EXIT(raus(), ::testing::ExitedWithCode(1), "^error 12: out of memory\naborting...\nstill closing\n$");
}

TEST_F(Raus, ErrorLimitDuringRausDoesNotReenter) {
  diag.max_errors = 1;
  raus_hook.close_all_blocks = [] {
    error(8);
    fputs("after limit\n", stderr);
  };
  EXPECT_EXIT(raus(), ::testing::ExitedWithCode(1),
              "^error 8: need a struct or union to get a member\nMaximum number of errors reached!\nafter limit\n$");
}

}  // namespace
