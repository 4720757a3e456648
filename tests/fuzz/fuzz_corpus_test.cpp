// The fuzzers' committed corpus, played in every `make test` (and so under
// the sanitizers) without libFuzzer: every game input keeps every invariant
// after every frame, every text keeps the parser's promises. An input that
// once broke something is added to the corpus and stays here.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "fuzz/play_game.h"
#include "fuzz/script_check.h"
#include "replay/run.h"
#include "support/world.h"

namespace fs = std::filesystem;

namespace {

// Only regular files directly inside the target's folder count, since the iterator does not
// descend. A missing folder throws, which fails the test that asked for it.
std::vector<fs::path> corpus(const char *target) {
  std::vector<fs::path> files;
  for (const auto &entry : fs::directory_iterator(fs::path(QPATROL_FUZZ_CORPUS) / target)) {
    if (entry.is_regular_file()) files.push_back(entry.path());
  }
  // Directory order is unspecified, so sorting makes each run play the inputs in the same order.
  std::sort(files.begin(), files.end());
  return files;
}

// Binary mode keeps each byte as stored, because the bytes are the input itself. A file that
// cannot be opened yields an empty string, not an error.
std::string bytes_of(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class FuzzCorpus : public WorldTest {};

TEST_F(FuzzCorpus, EveryGameKeepsEveryInvariant) {
  const std::vector<fs::path> files = corpus("play");
  // Without a minimum the loop below would pass on an empty folder having tested nothing.
  ASSERT_GE(files.size(), 8u);
  std::int64_t frames = 0;
  for (const fs::path &file : files) {
    SCOPED_TRACE(file.filename().string());
    const std::string bytes = bytes_of(file);
    const fuzz_play_input input =
        fuzz_decode(reinterpret_cast<const std::uint8_t *>(bytes.data()), bytes.size());
    const fuzz_game_result result = fuzz_play(input);
    EXPECT_EQ(result.broken, "");
    EXPECT_TRUE(result.status == 0 || result.status == 3) << result.status;
    frames += result.frames;
  }
  EXPECT_GT(frames, 1000) << "the corpus plays games, not single frames";
}

// An input found by the fuzzer becomes a replay test through fuzz-to-keys:
// its key script plays the very same game in qpatrol-replay.
TEST_F(FuzzCorpus, EveryGameInputPlaysTheSameGameAsItsKeyScript) {
  for (const fs::path &file : corpus("play")) {
    SCOPED_TRACE(file.filename().string());
    const std::string bytes = bytes_of(file);
    const fuzz_play_input input =
        fuzz_decode(reinterpret_cast<const std::uint8_t *>(bytes.data()), bytes.size());
    const fuzz_game_result game = fuzz_play(input);
    // Both counters are global, so the first game's totals must be saved before world_reset and
    // the replay change them.
    const std::uint64_t draws = core_draws();
    const std::int64_t ticks = platform_ticks();

    replay_script script;
    replay_error error;
    ASSERT_TRUE(
        replay_parse_script(fuzz_key_script(input, game.status), "fuzz.keys", &script, &error))
        << error.message();
    replay_options options;
    // The seed and tick limit are set from the decoded input, not read back from the args line
    // that the key script carries as a comment.
    options.seed = input.seed;
    options.max_ticks = input.max_ticks;
    // The process id keeps test processes running side by side from writing to one another's
    // trace.
    const fs::path trace = fs::path(::testing::TempDir()) /
                           ("qpatrol_fuzz_replay_" + std::to_string(getpid()) + ".trace");
    options.trace = trace.string();
    int status = -1;
    world_reset();
    try {
      // The exit callback throws, so a game that ends the program unwinds to the catch below with
      // its status instead of ending the test run.
      status = replay_run(options, script, [](int s) { throw program_exit{s}; });
    } catch (const program_exit &end) {
      status = end.status;
    }
    std::ifstream in(trace);
    std::int64_t records = 0;
    // The trace holds one line per frame, so its line count can be compared with the frames of the
    // first game.
    for (std::string line; std::getline(in, line);) ++records;
    fs::remove(trace);
    EXPECT_EQ(status, game.status);
    EXPECT_EQ(records, game.frames);
    EXPECT_EQ(core_draws(), draws);
    EXPECT_EQ(platform_ticks(), ticks);
  }
}

TEST_F(FuzzCorpus, EveryScriptTextKeepsTheParsersPromises) {
  const std::vector<fs::path> files = corpus("script");
  ASSERT_GE(files.size(), 8u);
  for (const fs::path &file : files) {
    SCOPED_TRACE(file.filename().string());
    EXPECT_EQ(fuzz_check_script(bytes_of(file)), "");
  }
}

// The checks themselves catch what they are for.
TEST(FuzzChecks, ABadParseWouldBeCaught) {
  EXPECT_EQ(fuzz_check_script("5 t\n6 up \\0 \\255\n"), "");
  EXPECT_EQ(fuzz_check_script("5 t\n4 t\n"), "");  // refused, and said so properly
  replay_script script;
  // The flag selects the form: code 116 without it is written as the decimal escape \116, while
  // code 80 with it becomes the word down.
  script.ticks = {{3, {{'t', false}, {80, true}}}, {9, {{0, false}}}};
  EXPECT_EQ(fuzz_write_script(script), "3 \\116 down\n9 \\0\n");
}

TEST(FuzzInput, BytesBecomeASeedAndKeysAtTicks) {
  // The first four bytes are the seed, lowest byte first: 01 02 00 80 gives 0x80000201, negative
  // as a signed number. Then come pairs of wait and key code. Waits add up, so 5, 0, 0 and 250 put
  // the keys at ticks 5, 5, 5 and 255.
  const std::uint8_t bytes[] = {0x01, 0x02, 0x00, 0x80, 5, 't', 0, 0, 0, 72, 250, 27, 7};
  const fuzz_play_input input = fuzz_decode(bytes, sizeof bytes);
  EXPECT_EQ(input.seed, static_cast<std::int32_t>(0x80000201u));
  ASSERT_EQ(input.keys.size(), 4u) << "the odd last byte is no pair";
  EXPECT_EQ(input.keys[0].tick, 5);
  EXPECT_EQ(input.keys[0].code, 't');
  EXPECT_EQ(input.keys[1].tick, 5);
  EXPECT_EQ(input.keys[2].code, 72);
  EXPECT_EQ(input.keys[3].tick, 255);
  EXPECT_EQ(input.keys[3].code, 27);
  EXPECT_EQ(input.max_ticks, 255 + FUZZ_TAIL_TICKS);
  EXPECT_EQ(fuzz_key_script(input, 0),
            "# A game found by the fuzzer (tests/fuzz).\n"
            "# args: --seed -2147483135 --max-ticks 315\n"
            "# status: 0\n"
            "5 \\116 \\0 \\72\n"
            "255 \\27\n");
  // Keys beyond the limit are cut off, and the game stops at it.
  std::vector<std::uint8_t> long_wait = {0, 0, 0, 0};
  // Seven waits of 255 reach tick 1785, and 205 more make 1990. The next wait would land on 2245,
  // past the limit, so only eight keys remain.
  for (int i = 0; i < 7; ++i) long_wait.insert(long_wait.end(), {255, 'd'});
  long_wait.insert(long_wait.end(), {205, 'd'});  // tick 1990
  for (int i = 0; i < 40; ++i) long_wait.insert(long_wait.end(), {255, 'd'});
  const fuzz_play_input capped = fuzz_decode(long_wait.data(), long_wait.size());
  ASSERT_EQ(capped.keys.size(), 8u);
  EXPECT_EQ(capped.keys.back().tick, 1990);
  EXPECT_EQ(capped.max_ticks, FUZZ_MAX_TICKS);
}

}  // namespace
