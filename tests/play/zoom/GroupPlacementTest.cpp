// The creatures of an enemy group onto the cells of the zoom map.
#include <gtest/gtest.h>

#include "platform/Random.h"
#include "play/zoom/GroupPlacement.h"
#include "scenario/ScenarioConfig.h"

TEST(GroupPlacement, SpecsInOrderOntoCellsAndTheDefaultGroup) {
  const std::vector<ZoomCell> cells = ZoomGroupCells(7, 9, 0, 3, 0, false);
  EXPECT_EQ(PlanZoomGroup({{5, 2}, {7, 1}}, cells),
            (std::vector<ZoomPlacement>{{{3, 1}, 5}, {{2, 1}, 5}, {{4, 1}, 7}}));
  // A position list shorter than the group keeps the first creatures.
  EXPECT_EQ(PlanZoomGroup({{5, 2}, {7, 4}}, {{1, 1}, {2, 2}, {3, 3}}),
            (std::vector<ZoomPlacement>{{{1, 1}, 5}, {{2, 2}, 5}, {{3, 3}, 7}}));

  ScenarioConfig cfg;
  cfg.zoomEnemies = 3;
  EXPECT_EQ(DefaultZoomGroup(cfg, 9), (ZMSpecList{{9, 3}}));
  cfg.zoomEnemies = 0;
  EXPECT_EQ(DefaultZoomGroup(cfg, 9), (ZMSpecList{{9, 1}}));  // at least one
  cfg.zoomEnemies2 = 2, cfg.zoomEnemies3 = 4, cfg.zoomEnemies = 1;
  SeedRandom(5);
  for (int i = 0; i < 20; ++i) {
    const int n = DefaultZoomGroup(cfg, 9)[0].amount;
    EXPECT_GE(n, 3);
    EXPECT_LE(n, 9);
  }
}
