// The survivors of zoom fights kept by the game: read from the save when a
// world map first asks for them, kept in memory across map changes, written
// with every save.
#include "../PlayFixture.h"

#include "play/zoom/ZoomSaves.h"
#include "world/WorldPaths.h"

TEST_F(PlayTest, ZoomSurvivorsLiveInMemoryAndTravelWithTheSave) {
  NewGame();
  CGame& g = *game;
  const std::string fileOf3 = WorkingSaveDir(1) + "\\" + ZMEncFileName(3);
  const std::string fileOf7 = WorkingSaveDir(1) + "\\" + ZMEncFileName(7);
  WriteFile(fileOf7, "QUORVELLIAN914 DATA V1\nEI: 2 5\nSL: 1\nE: 4 3\n");
  // A retreat on map 3 records its survivors; map 7's come from its file.
  StoreZMEncInfo(ZoomSurvivorsOf(g, 3), {9, 6, {{4, 2}, {5, 1}}});
  ASSERT_EQ(ZoomSurvivorsOf(g, 7).size(), 1u);
  EXPECT_EQ(ZoomSurvivorsOf(g, 7)[0].specs, (ZMSpecList{{4, 3}}));
  // The file changing under the game does not replace what the game holds.
  WriteFile(fileOf7, "QUORVELLIAN914 DATA V1\n");
  EXPECT_EQ(ZoomSurvivorsOf(g, 7).size(), 1u);
  ZMEncInfo taken;
  ASSERT_TRUE(TakeZMEncInfo(ZoomSurvivorsOf(g, 7), 2, taken));  // a fight used them up

  ASSERT_EQ(g.SaveGame(), 1);
  std::string text;
  ASSERT_TRUE(AReadFile(fileOf3, text));
  EXPECT_EQ(text, "QUORVELLIAN914 DATA V1\nEI: 9 6\nSL: 2\nE: 4 2\nE: 5 1\n");
  ASSERT_TRUE(AReadFile(fileOf7, text));
  EXPECT_EQ(text, "QUORVELLIAN914 DATA V1");  // no stale record comes back

  game = std::make_unique<CGame>();
  ASSERT_EQ(game->Initialize(&control, 1, displays), 1);
  ASSERT_EQ(game->LoadCurrentGame(), 1);
  ASSERT_EQ(ZoomSurvivorsOf(*game, 3).size(), 1u);
  EXPECT_EQ(ZoomSurvivorsOf(*game, 3)[0].initialTotal, 6);
  EXPECT_TRUE(ZoomSurvivorsOf(*game, 7).empty());
  EXPECT_TRUE(ZoomSurvivorsOf(*game, 8).empty());  // no file: no records
}
