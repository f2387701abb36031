// The circle and straight-line iterators of scripts and CheckTarget.
#include "ScriptCommandFixture.h"

namespace {
class IteratorScripts : public ScriptCommandTest {
 protected:
  // The cells an iterator yields, "x,y " each, then "DONE".
  std::string Walk(const std::string& start, const char* next) {
    out.clear();
    EXPECT_TRUE(Run("1 " + start + "\n3 " + next +
                    " 9\n4 CMessage -TARGETX , -TARGETY \" \"\n5 GOTO 3\n9 M DONE\n"))
        << out;
    return out;
  }
  void WrapWest() { const_cast<MapBorder*>(game->map->Border(BorderW))->fillType = BorderFillWrap; }
};

TEST_F(IteratorScripts, TheCircleWalksRingByRingClockwise) {
  Start();  // the party on (2, 2)
  EXPECT_EQ(Walk("StartCircleIterator PC 1", "SetTargetCircleIterator"),
            "1,1 2,1 3,1 3,2 3,3 2,3 1,3 1,2 DONE\n");
  EXPECT_TRUE(Context().targetValue.Empty());  // freed when it is over
  // Ring 2 follows ring 1: 20 cells, each once.
  const std::string two = Walk("StartCircleIterator PC 2", "SetTargetCircleIterator");
  EXPECT_EQ(std::count(two.begin(), two.end(), ' '), 20);
  EXPECT_EQ(two.substr(0, 32), "1,1 2,1 3,1 3,2 3,3 2,3 1,3 1,2 ");
  // Around (0, 0) cells beyond the edges are passed over, until the west
  // edge shows the east side (its fill wraps).
  Context().positionX = Context().positionY = 0;
  EXPECT_EQ(Walk("StartCircleIterator TARGET 1", "SetTargetCircleIterator"), "1,0 1,1 0,1 DONE\n");
  WrapWest();
  Context().positionX = Context().positionY = 0;
  EXPECT_EQ(Walk("StartCircleIterator TARGET 1", "SetTargetCircleIterator"), "1,0 1,1 0,1 7,1 7,0 DONE\n");
  ASSERT_TRUE(Run("1 StartCircleIterator PC 3\n2 EndCircleIterator\n"));
  EXPECT_TRUE(Context().targetValue.Empty());
}

TEST_F(IteratorScripts, TheLineWalksStepByStep) {
  Start();
  EXPECT_EQ(Walk("StartSLineIterator PC E 3 -NOSTART", "SetTargetSLineIterator"), "3,2 4,2 5,2 DONE\n");
  // West it ends at the edge, or goes on over it when the edge wraps, as
  // long as the map is wide.
  EXPECT_EQ(Walk("StartSLineIterator PC WEST MAP", "SetTargetSLineIterator"), "2,2 1,2 0,2 DONE\n");
  WrapWest();
  EXPECT_EQ(Walk("StartSLineIterator PC WEST MAP", "SetTargetSLineIterator"), "2,2 1,2 0,2 7,2 6,2 5,2 4,2 3,2 DONE\n");
  // North it ends at the edge.
  EXPECT_EQ(Walk("StartSLineIterator PC N 5", "SetTargetSLineIterator"), "2,2 2,1 2,0 DONE\n");
  EXPECT_TRUE(Context().targetValue.Empty());
}

TEST_F(IteratorScripts, CheckTargetTestsTheCell) {
  Start();
  Context().positionX = 5, Context().positionY = 2;  // the rat
  const struct {
    const char* command;
    bool jumps;
  } cases[] = {
      {"CheckTarget 10", true},
      {"CheckTarget 10 -CREATURE", true},
      {"CheckTarget 10 -CREATURE -PC", false},
      {"CheckTarget 10 -POS 5 2 -VIEW UNBLOCKED", true},
      {"CheckTarget 10 -VIEW BLOCKED", false},
      {"CheckTarget 10 -POS 5 3", false},
  };
  for (const auto& c : cases) EXPECT_EQ(Jumps(c.command), c.jumps) << c.command << "\n" << out;
  // Line of sight from the circle's centre: the first cell needs none, but
  // the conditions after it are still tested.
  ASSERT_TRUE(Run("1 StartCircleIterator PC 2\n2 SetTargetCircleIterator 0\n"));
  EXPECT_FALSE(Jumps("CheckTarget 10 -CILOS -POS 9 9"));
  EXPECT_TRUE(Jumps("CheckTarget 10 -CILOS -POS 1 1"));
  ASSERT_TRUE(Run("1 SetTargetCircleIterator 0\n"));
  EXPECT_TRUE(Jumps("CheckTarget 10 -CILOS -POS 2 1"));
  // The wall on (1, 3) hides (0, 4) from the centre (2, 2).
  Context().positionX = 0, Context().positionY = 4;
  EXPECT_FALSE(Jumps("CheckTarget 10 -CILOS"));
  Context().positionX = 4;
  EXPECT_TRUE(Jumps("CheckTarget 10 -CILOS"));
  Context().positionX = 2, Context().positionY = 2;
  EXPECT_TRUE(Jumps("CheckTarget 10 -PC"));

  const struct {
    const char* command;
    const char* message;
  } errors[] = {
      {"StartCircleIterator HERE 2", "SCRIPT ERROR (StartCircleIterator): Invalid position HERE"},
      {"StartCircleIterator PC 6", "SCRIPT ERROR (StartCircleIterator): Invalid range 6"},
      {"StartCircleIterator PC 0", "SCRIPT ERROR (StartCircleIterator): Invalid range 0"},
      {"SetTargetCircleIterator 9", "SCRIPT ERROR (SetTargetCircleIterator): Iterator not created"},
      {"SetTargetSLineIterator 9", "SCRIPT ERROR (SetTargetSLineIterator): Iterator not created"},
      {"CheckTarget 10 -CILOS", "SCRIPT ERROR (CheckTarget): Iterator not created"},
      {"CheckTarget 10 -VIEW", "SCRIPT ERROR (CheckTarget -VIEW): Argument underrun"},
      {"CheckTarget 10 -POS 2", "SCRIPT ERROR (CheckTarget -POS): Argument underrun"},
      {"CheckTarget 10 -NEAR", "SCRIPT ERROR (CheckTarget): Invalid option: -NEAR"},
      {"CheckTarget 77 -PC", "SCRIPT ERROR (CheckTarget): Invalid tag 77"},
      {"StartSLineIterator TARGET UP 3", "SCRIPT ERROR (StartSLineIterator): Invalid direction UP"},
      {"StartSLineIterator PC E 0", "SCRIPT ERROR (StartSLineIterator): Invalid distance 0"},
      {"StartSLineIterator PC E 2 -FAR", "SCRIPT ERROR (StartSLineIterator): Invalid option: -FAR"},
      {"StartSLineIterator THERE E 2", "SCRIPT ERROR (StartSLineIterator): Invalid position THERE"},
  };
  for (const auto& e : errors) {
    Context().targetValue = ObjectRef();
    EXPECT_EQ(Fails(e.command), std::string(e.message) + "\nSCRIPT ERROR: Line 0\n") << e.command;
  }
}
}  // namespace
