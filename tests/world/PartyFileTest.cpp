// party.dat: a later LIST: line may not leave out members already listed.
#include <gtest/gtest.h>

#include "text/Output.h"
#include "world/CharacterFile.h"

TEST(PartyFileText, ALaterListMustKeepTheMembersListedBefore) {
  std::string out;
  SetOutputCapture(&out);
  PartyFile party;
  EXPECT_TRUE(LoadPartyText("LIST: 4\nPC: 3\nLIST: 3\nPC: 1\n", party));
  EXPECT_EQ(party.size, 3);
  EXPECT_FALSE(LoadPartyText("LIST: 41\nPC: 31\nLIST: 3\n", party));
  SetOutputCapture(nullptr);
  EXPECT_NE(out.find("ERROR (LoadParty): Failed to get list"), std::string::npos);
}

// A character's inventory has a slot per item ID, however large a count the
// file names.
TEST(CharacterFileText, AnInventoryCountBeyondTheIdsIsCappedToThem) {
  std::string out;
  SetOutputCapture(&out);
  PCRecord pc;
  LoadPCText(pc, "!INVENTORY\nINV: 2000000000; 1 1 3\n");
  SetOutputCapture(nullptr);
  EXPECT_EQ(pc.inventory.Size(), 65535);
  // Without an INV: line a character still gets a slot per item ID, so
  // that it reads back from what it writes the same.
  PCRecord bare;
  ASSERT_TRUE(LoadPCText(bare, "!CHARACTER\nNAME: Aria\n", nullptr, 4));
  EXPECT_EQ(bare.inventory.Size(), 4);
  PCRecord again;
  ASSERT_TRUE(LoadPCText(again, SavePCText(bare, nullptr), nullptr, 4));
  EXPECT_EQ(SavePCText(again, nullptr), SavePCText(bare, nullptr));
}
