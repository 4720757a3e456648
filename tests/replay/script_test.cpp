// Key scripts: every kind of bad line is refused with its file, line and
// reason; good scripts give the keys, in order, at their ticks.
#include "replay/script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One refused script and the whole message it must give. The table below is walked by a single
// test, so a new kind of refusal needs only a new row.
struct bad_script {
  // A std::string rather than a char pointer, because one row holds a NUL byte in the middle. That
  // row passes its length, 6, since a plain literal would end at the NUL.
  std::string text;
  const char *error;
};

const bad_script BAD_SCRIPTS[] = {
    {"x t\n", "keys.txt:1: bad tick \"x\" (a tick is a decimal number, 0 or more)"},
    {"-3 t\n", "keys.txt:1: bad tick \"-3\" (a tick is a decimal number, 0 or more)"},
    {"+3 t\n", "keys.txt:1: bad tick \"+3\" (a tick is a decimal number, 0 or more)"},
    {"5t\n", "keys.txt:1: bad tick \"5t\" (a tick is a decimal number, 0 or more)"},
    {"1234567890123456789 t\n",
     "keys.txt:1: tick 1234567890123456789 is too large (at most 999999999999999999)"},
    {"5 t\n99999999999999999999999999999999 t\n",
     "keys.txt:2: tick 99999999999999999999999999999999 is too large (at most "
     "999999999999999999)"},
    // Control bytes are shown escaped: a NUL no longer cuts the message short.
    {std::string("1 a\0b\n", 6), "keys.txt:1: unknown key \"a\\0b\""},
    {"1 t\rx\n", "keys.txt:1: unknown key \"t\\x0dx\""},
    {"1\v t\n", "keys.txt:1: bad tick \"1\\x0b\" (a tick is a decimal number, 0 or more)"},
    {"1 \\1\x0c\n", "keys.txt:1: bad key code \"\\1\\x0c\" (\\ takes a decimal code 0..255)"},
    {"# fire\n\n40 t\n\n\n\n12 t\n", "keys.txt:7: tick 12 is below the previous line's 40"},
    {"3\n", "keys.txt:1: tick 3 has no key"},
    {"3   \t\n", "keys.txt:1: tick 3 has no key"},
    {"1 t\n2 fire\n", "keys.txt:2: unknown key \"fire\""},
    {"1 ESC\n", "keys.txt:1: unknown key \"ESC\""},
    {"1 tt\n", "keys.txt:1: unknown key \"tt\""},
    {"1 #t\n", "keys.txt:1: unknown key \"#t\""},
    {"1 t # fire\n", "keys.txt:1: \"#\" is not a key (write \\35 for its code)"},
    {"1 \\\n", "keys.txt:1: a lone \"\\\" is not a key (write \\92 for its code)"},
    {"1 \\256\n", "keys.txt:1: key code \\256 is outside 0..255"},
    {"1 \\0256\n", "keys.txt:1: key code \\0256 is outside 0..255"},
    {"1 \\99999999999999999999\n", "keys.txt:1: key code \\99999999999999999999 is outside 0..255"},
    {"1 \\x1b\n", "keys.txt:1: bad key code \"\\x1b\" (\\ takes a decimal code 0..255)"},
    {"1 \\-1\n", "keys.txt:1: bad key code \"\\-1\" (\\ takes a decimal code 0..255)"},
    {"1 \x07\n", "keys.txt:1: byte 0x07 is not a printable key (write \\7)"},
    {"1 \x7f\n", "keys.txt:1: byte 0x7F is not a printable key (write \\127)"},
    {"1 \xe9\n", "keys.txt:1: byte 0xE9 is not a printable key (write \\233)"},
    // The last line needs no line end to be read, and its errors count too.
    {"1 t\n2 u\n3 vw", "keys.txt:3: unknown key \"vw\""},
    // A bad key after good ones on the same line is still refused.
    {"7 up down sideways\n", "keys.txt:1: unknown key \"sideways\""},
};

TEST(KeyScript, EveryBadLineNamesFileLineAndReason) {
  for (const bad_script &bad : BAD_SCRIPTS) {
    SCOPED_TRACE(bad.text);
    replay_script script;
    // A made-up entry at tick 99 marks the script, so a parser that clears it or appends to it
    // before finding the bad line is caught. Rows whose first lines are good, such as "5 t" before
    // the huge tick, test this hardest.
    script.ticks.push_back({99, {{1, false}}});
    replay_error error;
    EXPECT_FALSE(replay_parse_script(bad.text, "keys.txt", &script, &error));
    // The whole text is compared, so any change of wording in the parser has to be made in the
    // table too.
    EXPECT_EQ(error.message(), bad.error);
    // A refused script leaves the caller's script as it was.
    ASSERT_EQ(script.ticks.size(), 1u);
    // The size was asserted first, so the index is valid here even if the parser had emptied the
    // script.
    EXPECT_EQ(script.ticks[0].tick, 99);
  }
}

// The arrow flag is part of the expected key because codes overlap: "up" and "H" both give 72 and
// differ only in the flag.
struct key_word {
  const char *word;
  int code;
  bool arrow;
};

// The codes as a player's keyboard gives them: Escape 27, the arrows as 0
// followed by their second code, every other key its character's code.
const key_word KEY_WORDS[] = {
    {"esc", 27, false},   {"space", 32, false}, {"up", 72, true},    {"down", 80, true},
    {"left", 75, true},   {"right", 77, true},  {"t", 116, false},   {"?", 63, false},
    {"H", 72, false},     {"/", 47, false},     {"!", 33, false},    {"~", 126, false},
    {"0", 48, false},     {"\\0", 0, false},    {"\\27", 27, false}, {"\\255", 255, false},
    {"\\035", 35, false}, {"\\92", 92, false},  {"\\000", 0, false},
};

TEST(KeyScript, EveryKeyWordGivesItsCode) {
  for (const key_word &k : KEY_WORDS) {
    SCOPED_TRACE(k.word);
    // Both fields start out wrong, the code at -1 and the flag as the opposite of the expected
    // one, so a parser that forgets to set either of them fails.
    replay_key key{-1, !k.arrow};
    std::string error;
    ASSERT_TRUE(replay_parse_key(k.word, &key, &error)) << error;
    EXPECT_EQ(key.code, k.code);
    EXPECT_EQ(key.arrow, k.arrow);
  }
}

// The range 33 to 126 is printable ASCII without the space, which separates keys and is therefore
// written as the word "space".
TEST(KeyScript, EveryPrintableCharacterButBackslashAndHashIsAKey) {
  for (int c = 33; c < 127; ++c) {
    SCOPED_TRACE(c);
    replay_key key{};
    std::string error;
    const bool good = replay_parse_key(std::string(1, static_cast<char>(c)), &key, &error);
    // These two have other uses: a backslash starts a decimal code and a hash starts a comment. As
    // keys they are written \92 and \35.
    EXPECT_EQ(good, c != '\\' && c != '#');
    if (good) {
      // The extra parentheses keep the comma inside the braces from splitting the macro's
      // arguments.
      EXPECT_EQ(key, (replay_key{c, false}));
    }
  }
}

// Nine lines give four ticks. The text mixes leading blanks, tabs, CR LF line ends and a last line
// with no end at all.
TEST(KeyScript, CommentsBlankLinesAndSeparatorsAreSkipped) {
  const std::string text =
      "# a fight near the starbase\n"
      "\n"
      "   # indented comment\n"
      "\t\n"
      "0 t\n"
      "  5\tleft \t right  \n"
      "12 ? b\r\n"
      "\r\n"
      "300 esc";
  replay_script script;
  replay_error error;
  ASSERT_TRUE(replay_parse_script(text, "fight.keys", &script, &error)) << error.message();
  // An assert, because the lines below index the entries and would read past the end of a shorter
  // list.
  ASSERT_EQ(script.ticks.size(), 4u);
  EXPECT_EQ(script.ticks[0].tick, 0);
  EXPECT_EQ(script.ticks[0].keys, (std::vector<replay_key>{{116, false}}));
  EXPECT_EQ(script.ticks[1].tick, 5);
  EXPECT_EQ(script.ticks[1].keys, (std::vector<replay_key>{{75, true}, {77, true}}));
  EXPECT_EQ(script.ticks[2].tick, 12);
  // The CR before the line feed belongs to the line end and adds no key after "b". A CR inside a
  // word is refused, as the "t\rx" row above shows.
  EXPECT_EQ(script.ticks[2].keys, (std::vector<replay_key>{{63, false}, {98, false}}));
  EXPECT_EQ(script.ticks[3].tick, 300);
  EXPECT_EQ(script.ticks[3].keys, (std::vector<replay_key>{{27, false}}));
}

// A tick may repeat but not go down. The three lines at 9 become one entry with four keys, so the
// ticks of a parsed script strictly increase.
TEST(KeyScript, EqualTicksAddTheirKeysInFileOrder) {
  const std::string text =
      "4 a\n"
      "9 x y\n"
      "9 z\n"
      "# between\n"
      "9 \\1\n"
      "10 b\n";
  replay_script script;
  replay_error error;
  ASSERT_TRUE(replay_parse_script(text, "k", &script, &error)) << error.message();
  ASSERT_EQ(script.ticks.size(), 3u);
  EXPECT_EQ(script.ticks[1].tick, 9);
  // The last key is code 1, from \1, and not the character '1', whose code is 49.
  EXPECT_EQ(script.ticks[1].keys,
            (std::vector<replay_key>{{'x', false}, {'y', false}, {'z', false}, {1, false}}));
  EXPECT_EQ(script.ticks[2].tick, 10);
}

// The limit is on the value and not on the number of digits: the first tick is longer than
// eighteen digits but is only 7.
TEST(KeyScript, TicksUpToTheLimitAreReadWithOrWithoutLeadingZeros) {
  const std::string text =
      "0000000000000000000000007 t\n"
      "999999999999999999 esc\n";
  replay_script script;
  replay_error error;
  ASSERT_TRUE(replay_parse_script(text, "k", &script, &error)) << error.message();
  ASSERT_EQ(script.ticks.size(), 2u);
  EXPECT_EQ(script.ticks[0].tick, 7);
  EXPECT_EQ(script.ticks[1].tick, 999999999999999999);
}

// Success replaces what the caller's script held, so the entry put in beforehand must be gone.
// This is the opposite of a refused script, which changes nothing.
TEST(KeyScript, EmptyAndCommentOnlyScriptsPressNothing) {
  for (const char *text : {"", "\n\n", "# nothing\n   # at all\n"}) {
    SCOPED_TRACE(text);
    replay_script script;
    script.ticks.push_back({1, {}});
    replay_error error;
    ASSERT_TRUE(replay_parse_script(text, "k", &script, &error)) << error.message();
    EXPECT_TRUE(script.ticks.empty());
  }
}

TEST(KeyScript, AnUnreadableFileIsNamed) {
  replay_script script;
  replay_error error;
  EXPECT_FALSE(replay_load_script("/nonexistent/dir/keys.txt", &script, &error));
  EXPECT_EQ(error.message(),
            "qpatrol-replay: cannot read /nonexistent/dir/keys.txt: No such file or directory");
  // A directory fails as well, but only the start of its message is checked, since the reason
  // after it may differ between systems. Calling rfind with position 0 can match only at the very
  // start.
  EXPECT_FALSE(replay_load_script("/", &script, &error));
  EXPECT_EQ(error.message().rfind("qpatrol-replay: cannot read /: ", 0), 0u) << error.message();
}

}  // namespace
