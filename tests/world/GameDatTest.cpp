// save.dat: the player's inventory order is written as its values only and
// read into a place per item definition; saves that wrote the list's size
// first still load.
#include <gtest/gtest.h>

#include "text/Output.h"
#include "world/GameDat.h"

namespace {
struct OrderCase {
  const char* line;  // the rest of the INVORDER: line
  int itemCount;
  std::vector<uint16_t> order;
  const char* output;
};

std::string Load(const std::string& text, int itemCount, GameDatValues& v) {
  std::string out;
  SetOutputCapture(&out);
  LoadGameDatText(v, text, itemCount);
  SetOutputCapture(nullptr);
  return out;
}
}  // namespace

TEST(GameDatText, InventoryOrderReadsIntoAPlacePerItemDefinition) {
  const OrderCase cases[] = {
      // Values only: the places the line does not fill stay open.
      {" 4 1 3", 5, {4, 1, 3, 0, 0}, ""},
      {" 2 1 3 0 ", 4, {2, 1, 3, 0}, ""},
      {"", 3, {0, 0, 0}, ""},
      // The size first, as earlier versions wrote it, also when the
      // scenario has gained item definitions since.
      {" 4 2 1 3 0", 4, {2, 1, 3, 0}, ""},
      {" 4 4 3 2 1", 6, {4, 3, 2, 1, 0, 0}, ""},
      {" 0", 2, {0, 0}, ""},
      // Item 4 first in a full order of five: the highest item (5) shows
      // the line is values only.
      {" 4 1 2 3 5", 5, {4, 1, 2, 3, 5}, ""},
      // Too many values, and lines that cannot be read: an error, and
      // every place open.
      {" 1 2 3", 2, {1, 2}, "ERROR (LoadInvOrder): More than 2 entries; the rest are dropped\n"},
      {" 2 1 0 0", 2, {2, 1}, ""},  // open places beyond the definitions
      {" 2 x 1", 3, {0, 0, 0},
       "ERROR (LoadInvOrder): Item ID \"x\" is not a number from 0 to 65535\n"
       "ERROR (LoadGameDat): Failed to load inventory order\n"},
      {" 3 -1", 3, {0, 0, 0},
       "ERROR (LoadInvOrder): Item ID \"-1\" is not a number from 0 to 65535\n"
       "ERROR (LoadGameDat): Failed to load inventory order\n"},
      {" 70000", 3, {0, 0, 0},
       "ERROR (LoadInvOrder): Item ID \"70000\" is not a number from 0 to 65535\n"
       "ERROR (LoadGameDat): Failed to load inventory order\n"},
  };
  for (const OrderCase& c : cases) {
    GameDatValues v;
    const std::string out = Load(std::string("BORDERDIR: 1\nINVORDER:") + c.line + "\nWON: 1\n", c.itemCount, v);
    ASSERT_TRUE(v.invOrder) << c.line;
    EXPECT_EQ(*v.invOrder, c.order) << c.line;
    EXPECT_EQ(out, c.output) << c.line;
    EXPECT_EQ(v.won, 1) << c.line;  // the lines after it are read
  }
  // Without item definitions there is nothing to order.
  GameDatValues none;
  EXPECT_EQ(Load("INVORDER: 1 2\n", 0, none),
            "ERROR (LoadInvOrder): Failed to load or create list\n"
            "ERROR (LoadGameDat): Failed to load inventory order\n");
  EXPECT_FALSE(none.invOrder);
}

TEST(GameDatText, InventoryOrderIsWrittenAsItsValuesAndReadsBack) {
  GameDatValues v;
  v.invOrder = std::vector<uint16_t>{4, 1, 2, 3, 5};
  const std::string text = SaveGameDatText(v, 1);
  EXPECT_NE(text.find("\nINVORDER: 4 1 2 3 5 \n"), std::string::npos) << text;
  GameDatValues back;
  EXPECT_EQ(Load(text, 5, back), "");
  EXPECT_EQ(back.invOrder, v.invOrder);
  // An order that would read as the size-first form (item 4 first, the
  // highest place open) gets one more open place, so that it reads back.
  v.invOrder = std::vector<uint16_t>{4, 1, 2, 3, 0};
  const std::string padded = SaveGameDatText(v, 1);
  EXPECT_NE(padded.find("\nINVORDER: 4 1 2 3 0 0 \n"), std::string::npos) << padded;
  GameDatValues again;
  EXPECT_EQ(Load(padded, 5, again), "");
  EXPECT_EQ(again.invOrder, v.invOrder);
  // No order, or an empty one: no line.
  v.invOrder = std::vector<uint16_t>{};
  EXPECT_EQ(SaveGameDatText(v, 1).find("INVORDER"), std::string::npos);
}
