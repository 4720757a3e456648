// The command line of qpatrol-replay: every option read, every bad argument
// refused with a message saying what is wrong.
#include "replay/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Puts the program name in front, so the parser gets the shape of main's arguments and the tables
// below can leave it out. The vector is taken by value, so the insertion touches only this copy.
// No null pointer follows the last argument here, so the count is the only bound the parser gets.
bool parse(std::vector<const char *> args, replay_options *options, std::string *error) {
  args.insert(args.begin(), "qpatrol-replay");
  return replay_parse_options(static_cast<int>(args.size()), args.data(), options, error);
}

// The seed is an optional, so that no seed given stays distinct from a seed of 0.
TEST(ReplayOptions, DefaultsPressNothingAndRecordNothing) {
  replay_options options;
  std::string error;
  ASSERT_TRUE(parse({}, &options, &error)) << error;
  EXPECT_FALSE(options.seed.has_value());
  EXPECT_EQ(options.max_ticks, 100000);
  EXPECT_TRUE(options.keys.empty());
  EXPECT_TRUE(options.trace.empty());
  EXPECT_FALSE(options.trace_objects);
  EXPECT_TRUE(options.screenshot.empty());
  EXPECT_TRUE(options.shots.empty());
}

TEST(ReplayOptions, EveryOptionIsRead) {
  replay_options options;
  std::string error;
  // "-2147483648" and "-" begin with a dash but stand where a value is due, so they must be read
  // as values and not as options.
  ASSERT_TRUE(parse({"--seed", "-2147483648", "--keys", "-", "--max-ticks", "0", "--trace",
                     "t.jsonl", "--trace-objects", "--screenshot", "end.png", "--screenshot-at",
                     "12:a.png", "--screenshot-at", "3:dir:with:colons.png"},
                    &options, &error))
      << error;
  ASSERT_TRUE(options.seed.has_value());
  EXPECT_EQ(*options.seed, INT32_MIN);
  EXPECT_EQ(options.keys, "-");
  EXPECT_EQ(options.max_ticks, 0);
  EXPECT_EQ(options.trace, "t.jsonl");
  EXPECT_TRUE(options.trace_objects);
  EXPECT_EQ(options.screenshot, "end.png");
  // The shots are indexed below, so a wrong count has to end the test here.
  ASSERT_EQ(options.shots.size(), 2u);
  EXPECT_EQ(options.shots[0].tick, 12);
  EXPECT_EQ(options.shots[0].path, "a.png");
  // The shots keep the order of the command line, 12 before 3, and are not sorted by tick. Only
  // the first colon separates: "3:dir:with:colons.png" gives tick 3 and the path
  // "dir:with:colons.png".
  EXPECT_EQ(options.shots[1].tick, 3);
  EXPECT_EQ(options.shots[1].path, "dir:with:colons.png");
}

// The pairs are interleaved, so each second value arrives after other options have been read.
// --screenshot-at is left out because it adds a shot each time instead of replacing one.
TEST(ReplayOptions, TheLastOfARepeatedOptionHolds) {
  replay_options options;
  std::string error;
  ASSERT_TRUE(parse(
      {"--seed",       "1",      "--max-ticks",  "300",   "--trace",     "a",  "--keys",  "k1",
       "--screenshot", "e1.png", "--seed",       "2",     "--max-ticks", "25", "--trace", "b",
       "--keys",       "k2",     "--screenshot", "e2.png"},
      &options, &error))
      << error;
  EXPECT_EQ(options.seed, 2);
  EXPECT_EQ(options.max_ticks, 25);
  EXPECT_EQ(options.trace, "b");
  EXPECT_EQ(options.keys, "k2");
  EXPECT_EQ(options.screenshot, "e2.png");
}

// INT32_MIN is covered by EveryOptionIsRead; the values one step outside either end are in
// BAD_ARGUMENTS.
TEST(ReplayOptions, SeedCoversTheSigned32BitRange) {
  const struct {
    const char *text;
    std::int32_t seed;
  } cases[] = {{"0", 0}, {"2147483647", INT32_MAX}, {"-1", -1}, {"1700000000", 1700000000}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text);
    // A fresh object for each case, so that a seed left by the case before cannot satisfy the
    // check.
    replay_options options;
    std::string error;
    ASSERT_TRUE(parse({"--seed", c.text}, &options, &error)) << error;
    EXPECT_EQ(options.seed, c.seed);
  }
}

// One refused command line, without the program name, and the whole message expected for it,
// compared exactly.
struct bad_arguments {
  std::vector<const char *> args;
  const char *error;
};

// Seeds out of range get the same message as text that is no number, while tick counts have a
// separate one for being too large. 9223372036854775808 is one above the signed 64-bit maximum;
// the twenty nines exceed even the unsigned 64-bit range, so a parser that let the value wrap
// round would show here.
const bad_arguments BAD_ARGUMENTS[] = {
    {{"--speed", "3"}, "unknown option \"--speed\""},
    {{"-s"}, "unknown option \"-s\""},
    {{"keys.txt"}, "unexpected argument \"keys.txt\""},
    {{"--seed"}, "--seed needs a value"},
    {{"--keys"}, "--keys needs a value"},
    {{"--screenshot-at"}, "--screenshot-at needs a value"},
    {{"--seed", "abc"}, "--seed: bad number \"abc\" (a signed 32-bit integer)"},
    {{"--seed", "2147483648"}, "--seed: bad number \"2147483648\" (a signed 32-bit integer)"},
    {{"--seed", "-2147483649"}, "--seed: bad number \"-2147483649\" (a signed 32-bit integer)"},
    {{"--seed", "12x"}, "--seed: bad number \"12x\" (a signed 32-bit integer)"},
    {{"--seed", ""}, "--seed: bad number \"\" (a signed 32-bit integer)"},
    {{"--seed", " 5"}, "--seed: bad number \" 5\" (a signed 32-bit integer)"},
    {{"--max-ticks", "-1"}, "--max-ticks: bad number \"-1\" (a whole number, 0 or more)"},
    {{"--max-ticks", "1e3"}, "--max-ticks: bad number \"1e3\" (a whole number, 0 or more)"},
    {{"--max-ticks", "99999999999999999999"},
     "--max-ticks: 99999999999999999999 is too large (at most 9223372036854775807)"},
    {{"--max-ticks", "9223372036854775808"},
     "--max-ticks: 9223372036854775808 is too large (at most 9223372036854775807)"},
    {{"--screenshot-at", "9223372036854775808:a.png"},
     "--screenshot-at: tick 9223372036854775808 is too large (at most 9223372036854775807)"},
    // Control bytes of an argument are shown escaped, never printed raw.
    {{"--\x0b\x0c\r"}, "unknown option \"--\\x0b\\x0c\\x0d\""},
    {{"--seed", "1\x7f"}, "--seed: bad number \"1\\x7f\" (a signed 32-bit integer)"},
    {{"--screenshot-at", "\t:a.png"},
     "--screenshot-at: bad tick \"\\x09\" (a whole number, 0 or more)"},
    {{"--screenshot-at", "12"}, "--screenshot-at: \"12\" is not TICK:FILE.png"},
    {{"--screenshot-at", "x:a.png"}, "--screenshot-at: bad tick \"x\" (a whole number, 0 or more)"},
    {{"--screenshot-at", ":a.png"}, "--screenshot-at: bad tick \"\" (a whole number, 0 or more)"},
    {{"--screenshot-at", "-2:a.png"},
     "--screenshot-at: bad tick \"-2\" (a whole number, 0 or more)"},
    {{"--screenshot-at", "12:"}, "--screenshot-at: \"12:\" names no file"},
    {{"--keys", ""}, "--keys needs a file name"},
    {{"--trace", ""}, "--trace needs a file name"},
    {{"--screenshot", ""}, "--screenshot needs a file name"},
};

TEST(ReplayOptions, EveryBadArgumentIsRefusedWithItsReason) {
  for (const bad_arguments &bad : BAD_ARGUMENTS) {
    SCOPED_TRACE(bad.error);
    replay_options options;
    // 77 is neither the default of 100000 nor a value in the table, so both a reset to the
    // defaults and a stored argument would be noticed.
    options.max_ticks = 77;
    std::string error;
    EXPECT_FALSE(parse(bad.args, &options, &error));
    EXPECT_EQ(error, bad.error);
    EXPECT_EQ(options.max_ticks, 77) << "a refused command line changes nothing";
  }
}

}  // namespace
