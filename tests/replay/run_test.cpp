// Whole runs of the game through the replay library, in this process: keys
// arrive just before their poll, the tick limit stops with status 3, the
// trace has one record per finished frame, screenshots show the screen just
// before their poll.
#include "replay/run.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/png.h"
#include "replay/trace.h"
#include "support/world.h"

namespace {

void throw_stop(int status) { throw program_exit{status}; }

struct run_result {
  int status = -1;
  std::vector<std::string> records;
};

class ReplayRun : public WorldTest {
 protected:
  void TearDown() override {
    for (const std::string &path : written) std::remove(path.c_str());
    WorldTest::TearDown();
  }

  std::string file(const std::string &name) {
    written.push_back(::testing::TempDir() + "qpatrol_run_" + std::to_string(getpid()) + "_" +
                      name);
    return written.back();
  }

  // Runs the game with `options` and the key script `keys`, tracing into a scratch file.
  run_result run(replay_options options, const std::string &keys) {
    replay_script script;
    replay_error error;
    EXPECT_TRUE(replay_parse_script(keys, "test.keys", &script, &error)) << error.message();
    if (options.trace.empty()) options.trace = file("trace.jsonl");
    run_result result;
    try {
      result.status = replay_run(options, script, throw_stop);
    } catch (const program_exit &end) {
      result.status = end.status;
    }
    std::ifstream in(options.trace);
    for (std::string line; std::getline(in, line);) result.records.push_back(line);
    return result;
  }

  std::vector<std::string> written;
};

replay_options seeded(std::int64_t max_ticks) {
  replay_options options;
  options.seed = 1234;
  options.max_ticks = max_ticks;
  return options;
}

// The text of a field of a record ("42" for "frame":42).
std::string field(const std::string &record, const std::string &name) {
  const std::string key = "\"" + name + "\":";
  const std::size_t at = record.find(key);
  if (at == std::string::npos) return "<missing>";
  const std::size_t start = at + key.size();
  std::size_t end = start;
  int depth = 0;
  while (end < record.size() && (depth > 0 || (record[end] != ',' && record[end] != '}'))) {
    if (record[end] == '[') ++depth;
    if (record[end] == ']') --depth;
    ++end;
  }
  std::string value = record.substr(start, end - start);
  if (value.size() >= 2 && value.front() == '"') value = value.substr(1, value.size() - 2);
  return value;
}

// The FNV-1a digest of the colour indices of a screenshot file.
std::string picture_digest(const std::string &path) {
  static platform_screen_t picture;
  char reason[256] = "";
  if (!platform_png_read(path.c_str(), picture, reason, sizeof reason)) return reason;
  return replay_hex(replay_fnv1a(picture, sizeof picture));
}

TEST_F(ReplayRun, TheTickLimitStopsWithThreeAfterOneRecordPerFinishedFrame) {
  for (std::int64_t limit : {0, 1, 5, 40}) {
    SCOPED_TRACE(limit);
    world_reset();
    const run_result r = run(seeded(limit), "");
    EXPECT_EQ(r.status, REPLAY_MAX_TICKS);
    ASSERT_EQ(r.records.size(), static_cast<std::size_t>(limit));
    for (std::size_t i = 0; i < r.records.size(); ++i) {
      EXPECT_EQ(field(r.records[i], "frame"), std::to_string(i));
      EXPECT_EQ(field(r.records[i], "tick"), std::to_string(i + 1));
    }
    // No poll after the last allowed one.
    EXPECT_EQ(platform_ticks(), limit);
  }
}

TEST_F(ReplayRun, EscapeEndsTheGameWithZeroAfterItsFrame) {
  const run_result r = run(seeded(100), "3 esc\n");
  EXPECT_EQ(r.status, REPLAY_ENDED);
  ASSERT_EQ(r.records.size(), 4u);
  EXPECT_EQ(field(r.records[2], "endprog"), "0");
  EXPECT_EQ(field(r.records[3], "endprog"), "1");
}

TEST_F(ReplayRun, KeysArriveJustBeforeTheirPoll) {
  // The docking switch toggles in the frame whose poll reads it.
  const run_result r = run(seeded(8), "2 d\n5 d\n");
  const char *dock_after[] = {"0", "0", "1", "1", "1", "0", "0", "0"};
  ASSERT_EQ(r.records.size(), 8u);
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(field(r.records[i], "dock"), dock_after[i]);
  }
}

TEST_F(ReplayRun, KeysBeyondAFullBufferAreDropped) {
  // Forty presses at one tick: the buffer keeps 32. Each poll reads up to nine
  // codes and acts on the last, so the 32 toggle the switch in polls 0 to 3
  // (9, 9, 9, 5 codes); all 40 would have toggled it a fifth time in poll 4.
  std::string keys = "0";
  for (int i = 0; i < 40; ++i) keys += " d";
  const run_result r = run(seeded(6), keys + "\n");
  const char *dock_after[] = {"1", "0", "1", "0", "0", "0"};
  ASSERT_EQ(r.records.size(), 6u);
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(field(r.records[i], "dock"), dock_after[i]);
  }
}

TEST_F(ReplayRun, AScreenshotShowsTheScreenJustBeforeItsPoll) {
  if (!platform_png_available()) GTEST_SKIP() << "a build without PNG takes no screenshots";
  // In a frame without a key nothing is drawn after the poll, so the picture
  // before poll 7 is the screen the record of frame 7 digests.
  replay_options options = seeded(20);
  options.shots = {{12, file("at12.png")}, {7, file("at7.png")}};
  // The shield key draws its ring after poll 12 reads it: the record of frame
  // 12 shows the ring, the picture taken before that poll must not.
  const run_result r = run(options, "12 s\n");
  ASSERT_EQ(r.status, REPLAY_MAX_TICKS);
  ASSERT_EQ(r.records.size(), 20u);
  EXPECT_EQ(picture_digest(options.shots[1].path), field(r.records[7], "screen_digest"));
  EXPECT_NE(picture_digest(options.shots[0].path), field(r.records[12], "screen_digest"));

  // A run stopped at tick 12 ends on that very screen.
  world_reset();
  replay_options stopped = seeded(12);
  stopped.screenshot = file("end12.png");
  const run_result s = run(stopped, "12 s\n");
  EXPECT_EQ(s.status, REPLAY_MAX_TICKS);
  EXPECT_EQ(s.records.size(), 12u);
  EXPECT_EQ(picture_digest(stopped.screenshot), picture_digest(options.shots[0].path));
}

TEST_F(ReplayRun, AScreenshotAfterTheEndIsNotTaken) {
  if (!platform_png_available()) GTEST_SKIP() << "a build without PNG takes no screenshots";
  replay_options options = seeded(5);
  options.shots = {{9, file("late.png")}, {5, file("last.png")}};
  ::testing::internal::CaptureStderr();
  const run_result r = run(options, "");
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(r.status, REPLAY_MAX_TICKS);
  EXPECT_TRUE(std::ifstream(options.shots[1].path).good()) << "tick 5 is the limit itself";
  EXPECT_FALSE(std::ifstream(options.shots[0].path).good());
  EXPECT_NE(err.find("no screenshot " + options.shots[0].path), std::string::npos) << err;
}

TEST_F(ReplayRun, TheSameSeedAndKeysGiveTheSameTrace) {
  const std::string keys = "3 t\n10 left\n11 up\n15 p\n";
  const run_result a = run(seeded(60), keys);
  world_reset();
  const run_result b = run(seeded(60), keys);
  EXPECT_EQ(a.records, b.records);
  world_reset();
  replay_options other = seeded(60);
  other.seed = 1235;
  const run_result c = run(other, keys);
  ASSERT_EQ(c.records.size(), a.records.size());
  EXPECT_NE(c.records[0], a.records[0]);
}

TEST_F(ReplayRun, TheHelpScreenPollsCountAsTicks) {
  // Help opens at poll 2; polls 3 and 4 wait, poll 5 reads "b" and the frame
  // ends: its record follows the help screen's polls.
  const run_result r = run(seeded(10), "2 ?\n5 b\n");
  ASSERT_EQ(r.status, REPLAY_MAX_TICKS);
  ASSERT_EQ(r.records.size(), 7u);
  EXPECT_EQ(field(r.records[1], "tick"), "2");
  EXPECT_EQ(field(r.records[2], "frame"), "2");
  EXPECT_EQ(field(r.records[2], "tick"), "6");
  EXPECT_EQ(field(r.records[3], "tick"), "7");
  EXPECT_EQ(field(r.records[6], "tick"), "10");
}

TEST_F(ReplayRun, EscapeInTheHelpScreenEndsWithZeroAndNoRecordForItsFrame) {
  if (!platform_png_available()) GTEST_SKIP() << "a build without PNG takes no screenshots";
  replay_options options = seeded(50);
  options.screenshot = file("help_end.png");
  const run_result r = run(options, "2 ?\n4 esc\n");
  EXPECT_EQ(r.status, REPLAY_ENDED);
  EXPECT_EQ(r.records.size(), 2u);
  EXPECT_EQ(platform_ticks(), 5);
  EXPECT_TRUE(std::ifstream(options.screenshot).good());
}

TEST_F(ReplayRun, AnUnwritableTraceRefusesToRun) {
  replay_options options = seeded(5);
  options.trace = "/nonexistent/dir/trace.jsonl";
  ::testing::internal::CaptureStderr();
  const run_result r = run(options, "");
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(r.status, REPLAY_BAD_INPUT);
  EXPECT_EQ(err,
            "qpatrol-replay: cannot write /nonexistent/dir/trace.jsonl: No such file or "
            "directory\n");
  EXPECT_EQ(platform_ticks(), 0);
  EXPECT_EQ(core_draws(), 0u) << "the game did not start";
}

TEST_F(ReplayRun, BadInputIsReportedBeforeAnythingRuns) {
  const std::string bad_keys = file("bad.keys");
  std::ofstream(bad_keys) << "# ok\n5 t\n2 t\n";
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"--sed", "3"}, "qpatrol-replay: unknown option \"--sed\"\n"},
      {{"--keys", bad_keys}, bad_keys + ":3: tick 2 is below the previous line's 5\n"},
      {{"--keys", "/nonexistent/k"},
       "qpatrol-replay: cannot read /nonexistent/k: No such file or directory\n"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.message);
    world_reset();
    std::vector<const char *> argv = {"qpatrol-replay"};
    for (const std::string &a : c.args) argv.push_back(a.c_str());
    ::testing::internal::CaptureStderr();
    const int status = replay_main(static_cast<int>(argv.size()), argv.data(), throw_stop);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, REPLAY_BAD_INPUT);
    EXPECT_EQ(err.substr(0, c.message.size()), c.message);
    EXPECT_EQ(platform_ticks(), 0);
    EXPECT_EQ(core_draws(), 0u);
  }
}

}  // namespace
