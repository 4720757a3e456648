// The invariant checker is the soak's and the fuzzer's only judge: a world
// after a few frames of play passes, and each way of breaking the world is
// caught and named.
#include "support/invariants.h"

#include <cmath>
#include <limits>

#include "core/main_loop.h"
#include "support/world.h"

namespace {

constexpr float not_a_number = std::numeric_limits<float>::quiet_NaN();
constexpr float infinite = std::numeric_limits<float>::infinity();

// The ship's quadrant, the one the frames populated.
int start_index() { return yqu * GALAXY_SIDE + xqu; }

class Invariants : public WorldTest {
 protected:
  // A game a few frames in, the checker started on its galaxy.
  void SetUp() override {
    WorldTest::SetUp();
    core_startup(4242);
    checker.start();
    for (int i = 0; i < 5; ++i) {
      core_frame();
      ASSERT_EQ(checker.check(), "");
    }
  }

  world_invariants checker;
};

TEST_F(Invariants, EachBrokenValueIsNamed) {
  const struct {
    const char *name;
    void (*breakage)();
    const char *message;
  } cases[] = {
      {"objs over the array", [] { objs = MAX_OBJS + 1; }, "objs 1001 outside 0..1000"},
      {"objs below 0", [] { objs = -1; }, "objs -1 outside 0..1000"},
      {"a count wrapped below 0", [] { quads[(start_index() + 1) % GALAXY_CELLS].en = 65535; },
       "beyond what the galaxy made"},
      {"a planet more than made", [] { ++quads[start_index()].st; }, "beyond what the galaxy made"},
      {"knowledge beyond the truth", [] { quadexp[600].mi = 801; }, "quadexp[600]"},
      {"the unused count raised", [] { quads[3].ou = 1; }, "quads[3]"},
      {"an explored flag of 2", [] { explored[7] = 2; }, "an explored flag 2 outside 0..1"},
      {"enemies apart from the counts", [] { --enemies; }, "but the quadrants hold"},
      {"quadcons apart from its quadrant", [] { ++quadcons.ba; },
       "but the quadrant last populated holds"},
      {"an unknown kind", [] { sectobj[1].otype = 13; }, "object 1 of unknown kind 13"},
      {"a velocity not a number", [] { sectobj[2].ymov = not_a_number; },
       "object 2 ymov is not finite"},
      {"an infinite strength", [] { sectobj[0].info = infinite; }, "object 0 info is not finite"},
      {"the ship past the quadrant's edge", [] { xse = 1000.0001f; },
       "xse 1000.00012 outside 0..1000"},
      {"the ship below 0", [] { yse = -0.0001f; }, "yse"},
      {"the heading not a number", [] { s_dir = not_a_number; }, "s_dir is not finite"},
      {"the velocity infinite", [] { ymo = -infinite; }, "ymo is not finite"},
      {"the short-range sensor above its ceiling", [] { srs_range = 49; },
       "srs_range 49 outside 0..48"},
      {"the long-range sensor below 0", [] { lrs_range = -1; }, "lrs_range -1 outside 0..56"},
      {"crew above the start", [] { crew = 501; }, "crew 501 outside 0..500"},
      {"the docking switch at 2", [] { dock = 2; }, "dock 2 outside 0..1"},
      {"the self-destruct at -1", [] { self_destruct = -1; }, "self_destruct -1 outside 0..1"},
      {"the recoil above 10", [] { t_recoil = 11; }, "t_recoil 11 outside 0..10"},
      {"the help screen left open", [] { inst = 1; }, "inst 1 outside 0..0"},
      {"a move result of 1", [] { mov = 1; }, "mov 1 is neither 0 nor 2"},
      {"power beyond docking's overshoot", [] { power = 10009; },
       "power 10009 outside -32768..10008"},
      {"shields beyond docking's overshoot", [] { s_shield = 12000; },
       "s_shield 12000 outside -32768..10008"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    world_reset();
    SetUp();
    c.breakage();
    const std::string broken = checker.check();
    EXPECT_NE(broken.find(c.message), std::string::npos) << broken;
  }
}

TEST_F(Invariants, ExactlyOneThousandIsTheWrapsKnownEdge) {
  xse = 1000.0f;
  yse = 0.0f;
  EXPECT_EQ(checker.check(), "");
}

TEST_F(Invariants, PowerAboveTheCeilingOnlyWhereAStarbaseCouldHaveDockedTheShip) {
  // The start quadrant holds a starbase: docking may leave power at 10008.
  bool base = false;
  for (int i = 0; i < objs; ++i) base = base || sectobj[i].otype == OTYPE_BASE;
  ASSERT_TRUE(base);
  power = 10008;
  EXPECT_EQ(checker.check(), "");
  // Carried to the next frame, far from any base: allowed, nothing clamps it there.
  xqu = -5;
  objs = 0;
  EXPECT_EQ(checker.check(), "");
  power = 9000;
  EXPECT_EQ(checker.check(), "");
  // Raised again with no starbase in the quadrant the frame before.
  s_shield = 10001;
  EXPECT_NE(checker.check().find("s_shield 10001 above 9999 without a starbase"),
            std::string::npos);
}

TEST_F(Invariants, AGameThatIsOverMustEndInTheNextFrame) {
  power = -3;
  EXPECT_EQ(checker.check(), "");
  endprog = 0;
  EXPECT_NE(checker.check().find("the game went on after it was over"), std::string::npos);

  world_reset();
  SetUp();
  power = -3;
  EXPECT_EQ(checker.check(), "");
  core_frame();  // plays the destruction and ends the game
  EXPECT_EQ(endprog, 1);
  EXPECT_EQ(checker.check(), "");
}

}  // namespace
