// Damaged saves are never loaded silently: a file that cannot be read as the
// engine wrote it refuses the load and says where; a file changed since the
// save was made is named and loads only when the player says so.
#include <gtest/gtest.h>

#include "play/saves/Saves.h"
#include "play/commands/Commands.h"
#include "PlayFixture.h"

namespace {
class DamagedSave : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    NewGame();
    HandleOverheadKey(*game, keys::Down);
    ASSERT_EQ(SaveGame(*game), 1);
  }
  std::string Read(const std::string& name) {
    std::string text;
    EXPECT_TRUE(AReadFile("save\\Default1\\" + name, text));
    return text;
  }
  int Load() {
    game = std::make_unique<CGame>();
    fakes.Connect(*game);
    EXPECT_EQ(game->Initialize(&control, 1, displays), 1);
    out.clear();
    return LoadCurrentGame(*game);
  }
};

TEST_F(DamagedSave, FilesCutOrEmptiedAreRefusedWithTheirPlace) {
  const std::string pc = Read("pc.dat");
  WriteFile("save\\Default1\\pc.dat", pc.substr(0, pc.size() / 2));
  EXPECT_EQ(Load(), 0);
  EXPECT_NE(out.find("ERROR (LoadCurrentGame): save\\Default1\\pc.dat line 13: the file ends inside this line"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("ERROR (LoadCurrentGame): save\\Default1\\pc.dat: the line HP: in !CHARACTER is missing"),
            std::string::npos)
      << out;
  EXPECT_EQ(out.find("Load anyway?"), std::string::npos);  // no question: it cannot be loaded
  WriteFile("save\\Default1\\pc.dat", pc);

  WriteFile("save\\Default1\\map1.dat", "");
  EXPECT_EQ(Load(), 0);
  EXPECT_NE(out.find("ERROR (LoadCurrentGame): save\\Default1\\map1.dat: the line SAVE: is missing"),
            std::string::npos)
      << out;
}

TEST_F(DamagedSave, ChangedFilesLoadOnlyOnPurpose) {
  std::string pc = Read("pc.dat");
  pc.replace(pc.find("HP: 20 20"), 9, "HP: 99 99");
  WriteFile("save\\Default1\\pc.dat", pc);
  ADeleteFile("save\\Default1\\qmstack1.dat");
  Keys({'N'});
  EXPECT_EQ(Load(), 0);
  EXPECT_EQ(out,
            "WARNING (LoadCurrentGame): save\\Default1\\pc.dat has changed since the game was saved\n"
            "WARNING (LoadCurrentGame): save\\Default1\\qmstack1.dat is missing\n"
            "The save is not as the game left it. Load anyway? NO\n");
  Keys({'Y'});
  ASSERT_EQ(Load(), 1);
  EXPECT_EQ(game->pc->body.hp, 99);
  // Kept on purpose: the next load asks nothing.
  EXPECT_EQ(Load(), 1);
  EXPECT_EQ(out.find("WARNING"), std::string::npos) << out;
}
}  // namespace

namespace {
// What interrupted runs left is finished or removed when a game starts, and
// never reaches a named save.
TEST_F(DamagedSave, LeftoversAreCleanedAtTheNextStart) {
  const std::string pc = Read("pc.dat");
  ASSERT_TRUE(AMakeDir("save\\.stage-GAME2"));  // a named save never finished
  ASSERT_TRUE(AMakeDir("save\\.old-GAME3"));    // a named save swapped halfway
  ASSERT_TRUE(AMakeDir("save\\Buffer4"));       // a group buffer of an earlier run
  WriteFile("save\\.korva-write-aBc123", "half");
  WriteFile("save\\Default1\\.korva-write-xYz789", "half");
  WriteFile("save\\Default1\\.stage-0badf00d-pc.dat", "a save that never committed");
  ASSERT_EQ(Load(), 1) << out;
  EXPECT_EQ(out.find("WARNING"), std::string::npos) << out;
  std::vector<std::string> names;
  AListDir("save", names);
  EXPECT_EQ(names, (std::vector<std::string>{"Default1", "GAME3"}));
  AListDir("save\\Default1", names);
  for (const std::string& name : names) EXPECT_NE(name[0], '.') << name;
  EXPECT_EQ(Read("pc.dat"), pc);
  WriteFile("save\\Default1\\.korva-write-late", "half");
  TypeLine("GAME4");
  HandleOverheadKey(*game, keys::F3);
  AListDir("save\\GAME4", names);
  for (const std::string& name : names) EXPECT_NE(name[0], '.') << name;
}
}  // namespace
