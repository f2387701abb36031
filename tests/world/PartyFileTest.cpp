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
