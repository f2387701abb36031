// What the item rules keep in a saved game: stacks with their charges and
// weight, the player's inventory order, the equipment and the contents of
// containers on the map.
#include "play/saves/Saves.h"
#include "play/objects/Objects.h"
#include "../PlayFixture.h"
#include "play/items/Container.h"
#include "play/items/Equipment.h"
#include "play/items/Inventory.h"
#include "play/items/InventoryList.h"
#include "world/WorldPaths.h"

TEST_F(PlayTest, ItemStateSurvivesSaveAndLoad) {
  NewGame();
  CGame& g = *game;
  ASSERT_EQ(GiveInvItem(g, 2, 4), 1);
  g.pc->inventory.Find(2)->charges = 0;  // kept as written, not reset
  g.world.invOrder = std::vector<uint16_t>{2, 1, 3, 0};
  const int chest = CreateApplyItem(g, 3, 2, 2, 1);
  ASSERT_NE(chest, 0);
  ItemObject& box = *g.items->Get(chest);
  box.contents = std::make_unique<Container>();
  ASSERT_EQ(CreateContainerItem(g, box.contents.get(), 0, 1, 7), 1);
  box.contents->entries[0].secCheck = true;
  g.pc->weapon = 2;
  g.pc->def.armourClass = 9;
  ASSERT_EQ(SaveGame(g), 1);
  std::string saveDat;
  ASSERT_TRUE(AReadFile(WorkingSaveDir(1) + "\\save.dat", saveDat));
  EXPECT_NE(saveDat.find("INVORDER: 2 1 3 0 \n"), std::string::npos) << saveDat;

  game = std::make_unique<CGame>();

  fakes.Connect(*game);
  ASSERT_EQ(game->Initialize(&control, 1, displays), 1);
  ASSERT_EQ(LoadCurrentGame(*game), 1);
  CGame& h = *game;
  EXPECT_EQ(h.pc->inventory.Quantity(2), 4);
  EXPECT_EQ(h.pc->inventory.Quantity(1), 10);
  EXPECT_EQ(h.pc->weapon, 2);
  EXPECT_EQ(h.pc->def.armourClass, 9);
  ASSERT_TRUE(h.world.invOrder);
  EXPECT_EQ(*h.world.invOrder, (std::vector<uint16_t>{2, 1, 3, 0}));
  out.clear();
  ListInventory(h, *h.pc, LayoutCounted, ListAll);
  EXPECT_EQ(out, "1: 4 Gem\n2: 10 Coin\n");
  const ItemObject* loaded = ItemAt(h, 2, 2);
  ASSERT_NE(loaded, nullptr);
  ASSERT_NE(loaded->contents, nullptr);
  ASSERT_EQ(loaded->contents->entries.size(), 1u);
  EXPECT_EQ(loaded->contents->entries[0].quantity, 7);
  EXPECT_TRUE(loaded->contents->entries[0].secCheck);
}

TEST_F(PlayTest, DefaultOrderFromTheScenarioIsCheckedOnLoad) {
  // The scenario's default order names an undefined item and misses two.
  WriteFile("DATA1\\DefaultsLast.dat", "QUORVELLIAN914 DATA V1\nINVORDER: 4 3\n");
  NewGame();
  ASSERT_TRUE(game->scenario.invOrder);
  EXPECT_EQ(*game->scenario.invOrder, (std::vector<uint16_t>{1, 3, 2, 0}));
  ASSERT_EQ(GiveInvItem(*game, 2, 1), 1);
  out.clear();
  ListInventory(*game, *game->pc, LayoutNumbered, ListAll);
  EXPECT_EQ(out, "1: Coin\n2: Gem\n");
}

// A saved order of the item IDs only (places left open are filled in
// definition order), and one with the list's size first, as earlier
// versions wrote it: both load without a word and list as saved.
TEST_F(PlayTest, SavedInventoryOrderLoadsInEitherForm) {
  NewGame();
  ASSERT_EQ(GiveInvItem(*game, 2, 4), 1);
  ASSERT_EQ(GiveInvItem(*game, 3, 1), 1);
  game->world.invOrder = std::vector<uint16_t>{1, 2, 3, 0};
  ASSERT_EQ(SaveGame(*game), 1);
  const std::string path = WorkingSaveDir(1) + "\\save.dat";
  std::string saved;
  ASSERT_TRUE(AReadFile(path, saved));
  const size_t at = saved.find("INVORDER:");
  ASSERT_NE(at, std::string::npos) << saved;
  const struct {
    const char* line;
    const char* listed;
  } forms[] = {
      {"INVORDER: 3 1", "1: 1 Chest\n2: 10 Coin\n3: 4 Gem\n"},
      {"INVORDER: 4 2 3 1 0", "1: 4 Gem\n2: 1 Chest\n3: 10 Coin\n"},
  };
  for (const auto& form : forms) {
    std::string text = saved;
    text.replace(at, text.find('\n', at) - at, form.line);
    WriteFile(path, text);
    Keys({'Y'});  // the save no longer matches its manifest: loaded on purpose
    out.clear();
    ASSERT_EQ(LoadCurrentGame(*game), 1);
    EXPECT_EQ(out.find("ERROR"), std::string::npos) << form.line << "\n" << out;
    out.clear();
    ListInventory(*game, *game->pc, LayoutCounted, ListAll);
    EXPECT_EQ(out, form.listed) << form.line;
  }
}
