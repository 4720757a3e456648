// The key buffer and the game's key poll: nine reads of which the last wins,
// arrows as a leading 0 and their code, a full buffer dropping new codes.
#include <vector>

#include "platform/key_echo.h"
#include "support/world.h"

namespace {

class Keyboard : public WorldTest {};

TEST_F(Keyboard, NothingWaitingGivesZeroWithoutWaiting) {
  EXPECT_EQ(inkey(), 0);
  EXPECT_EQ(kbhit(), 0);
  EXPECT_EQ(platform_ticks(), 1);
}

TEST_F(Keyboard, NineReadsAndTheLastWins) {
  struct Case {
    std::vector<int> pushed;
    std::vector<int> polls;  // what successive inkey calls return
  };
  const Case cases[] = {
      {{'a'}, {'a', 0}},
      {{'a', 'b', 'c'}, {'c', 0}},
      {{'1', '2', '3', '4', '5', '6', '7', '8', '9'}, {'9', 0}},
      // Codes beyond the ninth wait for the next poll.
      {{'1', '2', '3', '4', '5', '6', '7', '8', '9', 'x'}, {'9', 'x', 0}},
      {{'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', 'm', 'n', 'o', 'p', 'q', 'r',
        's'},
       {'i', 'r', 's', 0}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << c.pushed.size() << " codes");
    world_reset();
    for (int code : c.pushed) ASSERT_TRUE(platform_key_push(code));
    for (int expected : c.polls) EXPECT_EQ(inkey(), expected);
  }
}

TEST_F(Keyboard, AnArrowComesBackAsItsSecondCode) {
  for (int code : {72, 75, 77, 80}) {
    SCOPED_TRACE(code);
    world_reset();
    platform_key_push_arrow(code);
    EXPECT_EQ(platform_key_count(), 2);
    EXPECT_EQ(inkey(), code);
    EXPECT_EQ(inkey(), 0);
  }
}

TEST_F(Keyboard, AnArrowSplitByTheNinthReadLeavesItsCodeForTheNextPoll) {
  for (int i = 0; i < 8; ++i) platform_key_push('z');
  platform_key_push_arrow(80);  // its 0 is the ninth code
  EXPECT_EQ(inkey(), 0);
  EXPECT_EQ(inkey(), 80);
}

TEST_F(Keyboard, GetchHandsOutCodesInOrder) {
  platform_key_push(27);
  platform_key_push_arrow(75);
  EXPECT_NE(kbhit(), 0);
  EXPECT_EQ(getch(), 27);
  EXPECT_EQ(getch(), 0);
  EXPECT_EQ(getch(), 75);
  EXPECT_EQ(kbhit(), 0);
}

TEST_F(Keyboard, AFullBufferDropsWhatArrives) {
  for (int i = 0; i < PLATFORM_KEY_BUFFER; ++i) ASSERT_TRUE(platform_key_push(100 + i));
  EXPECT_FALSE(platform_key_push(1));
  EXPECT_FALSE(platform_key_push(2));
  EXPECT_EQ(platform_key_count(), PLATFORM_KEY_BUFFER);
  for (int i = 0; i < PLATFORM_KEY_BUFFER; ++i) EXPECT_EQ(getch(), 100 + i);
  // Once read, there is room again.
  EXPECT_TRUE(platform_key_push(3));
  EXPECT_EQ(getch(), 3);
}

std::vector<std::int64_t> seen_ticks;
void record_tick(std::int64_t tick) {
  seen_ticks.push_back(tick);
  if (tick == 1) platform_key_push('q');
}

TEST_F(Keyboard, EveryPollIsOneTickAndTheBackendSeesItFirst) {
  seen_ticks.clear();
  headless_hooks hooks;
  hooks.poll = record_tick;
  hooks.exit = world_throwing_exit;
  headless_set_hooks(hooks);
  EXPECT_EQ(inkey(), 0);
  EXPECT_EQ(inkey(), 'q');  // the key entered just before poll 1 is read by it
  EXPECT_EQ(inkey(), 0);
  EXPECT_EQ(seen_ticks, (std::vector<std::int64_t>{0, 1, 2}));
  EXPECT_EQ(platform_ticks(), 3);
}

// The test hooks' key record reports exactly the codes each poll read, in
// order, across polls that read nine, a split arrow, and a cleared buffer.
TEST_F(Keyboard, TheKeyRecordGivesWhatEachPollRead) {
  platform_key_echo echo;
  echo.clear();
  int codes[PLATFORM_KEY_BUFFER];
  const auto push = [&echo](int code) {
    if (platform_key_push(code)) echo.sent_code(code);
  };
  const auto read = [&]() {
    const int n = echo.taken(codes);
    return std::vector<int>(codes, codes + n);
  };

  EXPECT_EQ(read(), std::vector<int>{});  // nothing sent, nothing read
  for (int code : {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j'}) push(code);
  push(0);
  push(72);
  EXPECT_EQ(read(), std::vector<int>{});  // sent but not yet read
  EXPECT_EQ(inkey(), 'i');
  EXPECT_EQ(read(), (std::vector<int>{'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i'}));
  EXPECT_EQ(inkey(), 72);
  EXPECT_EQ(read(), (std::vector<int>{'j', 0, 72}));
  EXPECT_EQ(inkey(), 0);
  EXPECT_EQ(read(), std::vector<int>{});

  // Codes the full buffer refused are not recorded; a clear forgets the rest.
  for (int i = 0; i < PLATFORM_KEY_BUFFER + 3; ++i) push(100 + i);
  EXPECT_EQ(echo.count, PLATFORM_KEY_BUFFER);
  platform_key_clear();
  echo.clear();
  push(27);
  EXPECT_EQ(inkey(), 27);
  EXPECT_EQ(read(), std::vector<int>{27});
}

}  // namespace
