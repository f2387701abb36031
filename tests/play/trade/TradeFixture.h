#pragma once
// The item world with a treasure chest, treasure tables and stores read
// from text, and the script interpreter attached.
#include <memory>
#include <string>

#include "../items/ItemScriptsFixture.h"
#include "play/trade/TradeTables.h"
#include "scenario/Keywords.h"

class TradeTest : public ItemScriptsTest {
 protected:
  static constexpr int Chest = 15;
  TradeTest() {
    auto chest = std::make_unique<ItemDef>();
    chest->id = Chest;
    chest->name = "Chest";
    chest->subtype = ItemTypeContainer;
    game().scenario.defs.items->Set(Chest, std::move(chest));
    game().scenario.config.pcAttribMod = 0;
  }
  void TreasureEx(const std::string& text) { game().trade.treasureEx = LoadTreasureExDefsText(text, "treasureex.dat"); }
  void Treasure(const std::string& text) { game().trade.treasure = LoadTreasureDefsText(text, "treasure.dat"); }
  void Stores(const std::string& text) { game().trade.stores = LoadStoreDefsText(text, "stores.dat"); }
  // Intelligence and charisma for the price factor.
  void Attributes(int intelligence, int charisma) {
    pc().attrib[3] = uint16_t(intelligence);
    pc().attrib[5] = uint16_t(charisma);
  }
};
