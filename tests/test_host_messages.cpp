// The one way the desktop editions put a message on standard error: the
// program's name, a colon, the message, a new line, in one piece.
#include <gtest/gtest.h>

#include <string>

#include "hosts/common/program_name.h"

namespace {

TEST(Messages, GoOutAsNameColonMessageOnALineOfItsOwn) {
  const struct {
    const char* message;
    const char* want;
  } cases[] = {
      {"no pictures", "psohonba: no pictures\n"},
      // Taken as it is: no format, no second line of its own making.
      {"50% of 8 %s", "psohonba: 50% of 8 %s\n"},
      {"Nedostatek časovačů", "psohonba: Nedostatek časovačů\n"},
      {"", "psohonba: \n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(host::messageLine("psohonba", c.message), c.want);
  }
}

TEST(Messages, PrintedOnceOnStandardErrorWithTheProgramsName) {
  const std::string name = host::programName();
  ASSERT_FALSE(name.empty());
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  host::printMessage("X error: BadAlloc (50% of 8 %s)");
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(err, name + ": X error: BadAlloc (50% of 8 %s)\n");
}

}  // namespace
