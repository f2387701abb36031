// The status sidebar's lines, number format, inverse video and chosen fields.
#include <memory>

#include <gtest/gtest.h>

#include "../text/TextFixture.h"
#include "play/Game.h"
#include "play/StatusSidebar.h"
#include "text/Output.h"

namespace {
// A 10-column screen with a colour buffer, which InverseValue needs. Item definitions 1 to 3 have
// subtypes 1, 2 and 11, and the character has 30 of 30 HP.
struct SidebarGame {
  explicit SidebarGame(int rows) : screen(10, rows, rows) {
    screen.display.AllocColourBuffer();
    auto table = std::make_unique<ItemTable>(3);
    const int types[3] = {1, 2, 11};  // gold, food, torches
    for (int i = 0; i < 3; ++i) {
      auto d = std::make_unique<ItemDef>();
      d->subtype = uint16_t(types[i]);
      table->Set(i + 1, std::move(d));
    }
    game.scenario.defs.items = std::move(table);
    game.pc = std::make_unique<PCRecord>();
    game.pc->def.maxHp = 30;
    game.pc->body.hp = 30;
    SetSidebarDisplay(game, &screen.display);
  }
  // The inventory is first grown to at least `def` entries, so Put always has room for that
  // definition.
  void Hold(uint16_t def, int quantity) {
    InvEntry e;
    e.defId = def;
    e.quantity = quantity;
    if (game.pc->inventory.Size() < def) game.pc->inventory.Resize(def);
    game.pc->inventory.Put(e);
  }
  // Trailing spaces are removed so rows compare against their printed text alone.
  std::string Row(int r) {
    std::string s = screen.display.RowText(r);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }
  // Columns 5 to 8 hold the four value digits after the five-character label such as "H.P.=". The
  // screen is redrawn first so the colour buffer is current.
  bool InverseValue(int row) {
    screen.display.Redraw();
    bool all = true;
    for (int c = 5; c <= 8; ++c) all = all && screen.Inverse(row, c);
    return all;
  }
  TestScreen screen;
  CGame game;
};
}  // namespace

// Values are zero-padded to four digits. From 100000 up they show in thousands with K, so 123456
// becomes "0123K". A minus sign is added in front of the four digits.
TEST(Sidebar, NumberFormat) {
  EXPECT_EQ(FormatSidebarNumber(7), "0007");
  EXPECT_EQ(FormatSidebarNumber(12345), "12345");
  EXPECT_EQ(FormatSidebarNumber(99999), "99999");
  EXPECT_EQ(FormatSidebarNumber(100000), "0100K");
  EXPECT_EQ(FormatSidebarNumber(123456), "0123K");
  EXPECT_EQ(FormatSidebarNumber(-5), "-0005");  // precision counts digits only
}

// 12 of 30 HP and 99 food are drawn in inverse; 30 HP and 100 food are not. Column 9, past the
// four digits, is never inverse.
TEST(Sidebar, FixedLinesAndInverseBelowTheMaximum) {
  SidebarGame s(4);
  s.game.pc->body.hp = 12;
  s.game.pc->xp = 100000;
  s.Hold(2, 99);
  s.Hold(1, 42);
  ASSERT_EQ(DrawSidebar(s.game), 1);
  EXPECT_EQ(s.Row(0), "H.P.=0012");
  EXPECT_EQ(s.Row(1), "FOOD=0099");
  EXPECT_EQ(s.Row(2), "EXP.=0100K");
  EXPECT_EQ(s.Row(3), "GOLD=0042");
  EXPECT_TRUE(s.InverseValue(0));
  EXPECT_TRUE(s.InverseValue(1));
  EXPECT_FALSE(s.screen.Inverse(0, 9));
  s.game.pc->body.hp = 30;
  s.game.pc->inventory.Find(2)->quantity = 100;
  DrawSidebar(s.game);
  EXPECT_FALSE(s.InverseValue(0));
  EXPECT_FALSE(s.InverseValue(1));
  EXPECT_EQ(s.Row(0), "H.P.=0030");
}

// On a 4-row screen the chosen fields 4 and 5 have no row. Drawing twice must not scroll the four
// fixed lines off the screen.
TEST(Sidebar, ChosenLinesNeverScrollTheFirstRowsAway) {
  SidebarGame s(4);
  s.game.scenario.config.sbField4 = FieldTorches;
  s.game.scenario.config.sbField5 = FieldTorches;
  s.Hold(3, 3);
  DrawSidebar(s.game);
  DrawSidebar(s.game);
  EXPECT_EQ(s.Row(0), "H.P.=0030");
  EXPECT_EQ(s.Row(3), "GOLD=0000");
}

// A field with no text takes up no row, so torches move up to row 4, and later updates go to the
// row the field is actually on. Once wind is enabled it takes row 4, and currentWind 2 is shown as
// EAST. ClearSidebarField returns 1 for a field on screen and 0 for XP.
TEST(Sidebar, FieldWithoutTextPullsTheNextUpAndUpdatesFollowIt) {
  SidebarGame s(6);
  s.game.scenario.config.sbField4 = FieldWind;  // wind is not enabled
  s.game.scenario.config.sbField5 = FieldTorches;
  s.Hold(3, 3);
  DrawSidebar(s.game);
  EXPECT_EQ(s.Row(4), "TRCH=0003");
  EXPECT_EQ(s.Row(5), "");
  UpdateSidebarValue(s.game, FieldTorches, 5);
  EXPECT_EQ(s.Row(4), "TRCH=0005");
  EXPECT_EQ(s.Row(5), "");
  s.game.scenario.config.wind = 1;
  s.game.currentWind = 2;
  DrawSidebar(s.game);
  EXPECT_EQ(s.Row(4), "WIND=EAST");
  EXPECT_EQ(s.Row(5), "TRCH=0003");
  EXPECT_EQ(ClearSidebarField(s.game, FieldTorches), 1);
  EXPECT_EQ(s.Row(5), "");
  EXPECT_EQ(ClearSidebarField(s.game, FieldXP), 0);
}

TEST(Sidebar, SpellPointsAndVehicleHitPoints) {
  SidebarGame s(6);
  s.game.scenario.config.sbField4 = FieldSP;
  s.game.pc->spMax = 10;
  s.game.pc->sp = 4;
  DrawSidebar(s.game);
  EXPECT_EQ(s.Row(4), "S.P.=0004");
  EXPECT_TRUE(s.InverseValue(4));
  ClearSidebarField(s.game, FieldSP);
  UpdateSidebarValue(s.game, FieldSP, 9);  // the field is off screen now
  EXPECT_EQ(s.Row(4), "");

  VehicleDef ship;
  ship.maxHp = 50;
  s.game.pc->vehicle = std::make_shared<VehicleObject>();
  s.game.pc->vehicle->def = &ship;
  s.game.pc->vehicle->hp = 50;
  DrawSidebar(s.game);
  EXPECT_EQ(s.Row(0), "H.P.=0050");
  UpdateSidebarValue(s.game, FieldHP, 3);  // the character's: line 0 shows the ship
  EXPECT_EQ(s.Row(0), "H.P.=0050");
  UpdateSidebarValue(s.game, FieldVHP, 20);
  EXPECT_EQ(s.Row(0), "H.P.=0020");
  ShowSidebarZeros(s.game);
  EXPECT_EQ(s.Row(0), "H.P.=0000");
  EXPECT_EQ(s.Row(3), "GOLD=0000");
}
