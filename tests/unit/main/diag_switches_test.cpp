// -dontwarn, -warn and the warning pragma stack.
#include <gtest/gtest.h>

#include "main/diag.h"
#include "main/messages.h"

namespace {

class DiagSwitches : public ::testing::Test {
 protected:
  void SetUp() override {
    diag_reset();
    diag_pos.replaying_tokens = true;  // short headers
  }
  void TearDown() override { diag_reset(); }
  // n must be a number inside the table, since message_record returns null for others and the
  // result is not tested here.
  static bool suppressed(int n) { return (message_record(n)->cls & MSG_SUPPRESSED) != 0; }
};

TEST_F(DiagSwitches, DontwarnListSuppressesEachNumber) {
  dontwarn_handler("=51,72");
  EXPECT_TRUE(suppressed(51));
  EXPECT_TRUE(suppressed(72));
  EXPECT_FALSE(suppressed(129));
}

TEST_F(DiagSwitches, DontwarnMinusOneSilencesAllButMandatoryAndFatal) {
  dontwarn_handler("=-1");
  for (int n : {51, 72, 209, 217, 218, 229, 372}) EXPECT_TRUE(suppressed(n)) << n;
  for (int n : {0, 8, 54, 158, 159, 300}) EXPECT_FALSE(suppressed(n)) << n;
  // Plain errors 217, 218, 229 are then neither shown nor counted.
  ::testing::internal::CaptureStderr();
  error(217, "a");
  error(218, "a");
  error(229);
  error(8);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "error 8: need a struct or union to get a member\n");
  // Four errors were raised, but only message 8 counts.
  EXPECT_EQ(diag.error_count, 1);
}

TEST_F(DiagSwitches, DontwarnMinusOneEndsTheList) {
  dontwarn_handler("=-1,0,garbage");  // never read past -1
  EXPECT_TRUE(suppressed(51));
}

TEST_F(DiagSwitches, DontwarnRefusals) {
  // 375 is MESSAGE_COUNT, so the switch refuses the extra preprocessor records that start there. A
  // number too large for an int is cut to 2147483647 before the range check. After a comma another
  // number must follow, so "=51," is a syntax error.
  struct {
    const char *text, *expected;
  } cases[] = {
      {"=375", "^error 159: there is no message number 375\naborting"},
      {"=51,99999", "^error 159: there is no message number 99999\naborting"},
      {"=99999999999999", "^error 159: there is no message number 2147483647\naborting"},
      {"=8", "^error 160: message number 8 cannot be suppressed\naborting"},
      {"=300", "^error 160: message number 300 cannot be suppressed\naborting"},
      {"=", "^error 4: Flag <dontwarn> needs value\naborting"},
      {"", "^error 4: Flag <dontwarn> needs value\naborting"},
      {"=5x", "^error 327: Flag <dontwarn>: syntax error\naborting"},
      {"=51,", "^error 327: Flag <dontwarn>: syntax error\naborting"},
  };
  // Every case runs in its own child process, so numbers suppressed before the refusal, such as
  // 51, do not carry over to the next case.
  for (const auto &c : cases) EXPECT_EXIT(dontwarn_handler(c.text), ::testing::ExitedWithCode(1), c.expected) << c.text;
}

TEST_F(DiagSwitches, WarnEnablesOneOrAll) {
  warn_handler("=163");
  EXPECT_FALSE(suppressed(163));
  // Enabling 163 leaves the other messages that are off by default as they were.
  EXPECT_TRUE(suppressed(64));
  warn_handler("=-1");
  // Unlike the single numbers accepted by the switches, -1 also reaches the extra preprocessor
  // records past MESSAGE_COUNT.
  for (int n = 0; n < ALL_MESSAGE_COUNT; n++) EXPECT_FALSE(suppressed(n)) << n;
}

TEST_F(DiagSwitches, WarnRefusals) {
  EXPECT_EXIT(warn_handler("=375"), ::testing::ExitedWithCode(1), "^error 159: there is no message number 375\n");
  // -warn takes one number, whereas -dontwarn takes a list.
  EXPECT_EXIT(warn_handler("=1,2"), ::testing::ExitedWithCode(1), "^error 327: Flag <warn>: syntax error\n");
  EXPECT_EXIT(warn_handler("x"), ::testing::ExitedWithCode(1), "^error 4: Flag <warn> needs value\n");
}

TEST_F(DiagSwitches, SwitchesActInOrder) {
  dontwarn_handler("=51");
  warn_handler("=51");
  EXPECT_FALSE(suppressed(51));
  dontwarn_handler("=51");
  EXPECT_TRUE(suppressed(51));
}

TEST_F(DiagSwitches, PragmaPushAndPopRestoreTheClassWord) {
  int before = messages[163].cls;
  // The second argument is true to enable and false to suppress. The states run from off to on,
  // off, back to on after one pop, and back to the starting word after the second.
  push_warning_state("163", true);
  EXPECT_FALSE(suppressed(163));
  // Leading blanks before the number are accepted.
  push_warning_state(" 163", false);
  EXPECT_TRUE(suppressed(163));
  pop_warning_state();
  EXPECT_FALSE(suppressed(163));
  pop_warning_state();
  EXPECT_EQ(messages[163].cls, before);
  EXPECT_EQ(warning_stack_depth(), 0);
}

TEST_F(DiagSwitches, PragmaIgnoresTheMandatoryBit) {
  push_warning_state("54", false);
  EXPECT_TRUE(suppressed(54));
  pop_warning_state();
  EXPECT_FALSE(suppressed(54));
}

TEST_F(DiagSwitches, PragmaStackBeyond128Entries) {
  // Two entries more than WARNING_STACK_SIZE make the stack grow past that size. The pushes
  // alternate between on and off, and the pops must end at the word that stood before the first
  // push.
  for (int i = 0; i < WARNING_STACK_SIZE + 2; i++) push_warning_state("51", i % 2 == 0);
  EXPECT_EQ(warning_stack_depth(), WARNING_STACK_SIZE + 2);
  for (int i = 0; i < WARNING_STACK_SIZE + 2; i++) pop_warning_state();
  EXPECT_EQ(messages[51].cls, 0x2);
  EXPECT_EXIT(pop_warning_state(), ::testing::ExitedWithCode(1), "^error 303: underflow of pragma popwarn\n");
}

TEST_F(DiagSwitches, PragmaRefusals) {
  EXPECT_EXIT(pop_warning_state(), ::testing::ExitedWithCode(1), "^error 303: underflow of pragma popwarn\naborting");
  EXPECT_EXIT(push_warning_state("375", false), ::testing::ExitedWithCode(1), "^error 159: there is no message number 375\n");
  EXPECT_EXIT(push_warning_state("-3", true), ::testing::ExitedWithCode(1), "^error 159: there is no message number -3\n");
  // A text that is no number is refused as message number -1.
  EXPECT_EXIT(push_warning_state("x", true), ::testing::ExitedWithCode(1), "^error 159: there is no message number -1\n");
}

TEST_F(DiagSwitches, ResetRestoresTheTable) {
  dontwarn_handler("=-1");
  warn_handler("=163");
  diag_reset();
  // One switch changed 51 and the other 163, so both directions of change are undone.
  EXPECT_EQ(messages[51].cls, 0x2);
  EXPECT_EQ(messages[163].cls, 0x42);
}

}  // namespace
