// Error messages: one form for a line of a file and one for the tool's own
// failures, and user text shown with its control bytes escaped.
#include "replay/error.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ReplayError, ControlBytesAreEscapedAndEverythingElseKept) {
  const struct {
    std::string text, shown;
  } cases[] = {
      {"", ""},
      {"fight.keys", "fight.keys"},
      {std::string("a\0b", 3), "a\\0b"},
      {"\x01\x09\x0a\x0b\x0c\x0d\x1b\x1f", "\\x01\\x09\\x0a\\x0b\\x0c\\x0d\\x1b\\x1f"},
      {"del\x7f", "del\\x7f"},
      {" ~\\\"#", " ~\\\"#"},
      {"caf\xc3\xa9 \xe9", "caf\xc3\xa9 \xe9"},  // bytes above 127 are the file name's own
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.shown);
    EXPECT_EQ(replay_printable(c.text), c.shown);
    EXPECT_EQ(replay_quoted(c.text), "\"" + c.shown + "\"");
  }
}

TEST(ReplayError, ALineOfAFileIsNamedLikeACompilersMessage) {
  EXPECT_EQ((replay_error{"keys.txt", 7, "tick 12 is below the previous line's 40"}).message(),
            "keys.txt:7: tick 12 is below the previous line's 40");
  EXPECT_EQ((replay_error{"k\rx", 1, "unknown key"}).message(), "k\\x0dx:1: unknown key");
  EXPECT_EQ((replay_error{"", 0, "cannot read k: No such file or directory"}).message(),
            "qpatrol-replay: cannot read k: No such file or directory");
}

}  // namespace
