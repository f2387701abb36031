// The survivors of zoom fights kept by the game: read from the save when a
// world map is entered (or first asks for them), kept in memory across map
// changes, written with every save.
#include "play/saves/Saves.h"
#include "play/maps/Maps.h"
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

  ASSERT_EQ(SaveGame(g), 1);
  std::string text;
  ASSERT_TRUE(AReadFile(fileOf3, text));
  EXPECT_EQ(text, "QUORVELLIAN914 DATA V1\nEI: 9 6\nSL: 2\nE: 4 2\nE: 5 1\n");
  ASSERT_TRUE(AReadFile(fileOf7, text));
  EXPECT_EQ(text, "QUORVELLIAN914 DATA V1");  // no stale record comes back

  game = std::make_unique<CGame>();

  fakes.Connect(*game);
  ASSERT_EQ(game->Initialize(&control, 1, displays), 1);
  ASSERT_EQ(LoadCurrentGame(*game), 1);
  ASSERT_EQ(ZoomSurvivorsOf(*game, 3).size(), 1u);
  EXPECT_EQ(ZoomSurvivorsOf(*game, 3)[0].initialTotal, 6);
  EXPECT_TRUE(ZoomSurvivorsOf(*game, 7).empty());
  EXPECT_TRUE(ZoomSurvivorsOf(*game, 8).empty());  // no file: no records
}

// A map's survivor file comes with the map: a faulty one is reported when
// the party enters the map (its records dropped), not again at the fight.
// A map entered without a file holds no records and leaves no file behind.
TEST_F(PlayTest, ASurvivorFileIsReadWhenItsMapIsEntered) {
  NewGame();
  const std::string fileOf1 = WorkingSaveDir(1) + "\\" + ZMEncFileName(1);
  const std::string fileOf2 = WorkingSaveDir(1) + "\\" + ZMEncFileName(2);
  WriteFile(fileOf2, "QUORVELLIAN914 DATA V1\nEI: 2 5\nSL: 1\nE: 4 0\n");
  ASSERT_EQ(ChangeMap(*game, 2, 1, 1, false), 1);
  EXPECT_EQ(out, "ERROR (LoadZMEncList): Invalid spec amount 0\n");
  out.clear();
  EXPECT_TRUE(ZoomSurvivorsOf(*game, 2).empty());  // what a fight there finds
  EXPECT_EQ(out, "");

  ASSERT_EQ(SaveGame(*game), 1);
  std::string text;
  ASSERT_TRUE(AReadFile(fileOf2, text));
  EXPECT_EQ(text, "QUORVELLIAN914 DATA V1");
  EXPECT_FALSE(AFileExists(fileOf1));
}
