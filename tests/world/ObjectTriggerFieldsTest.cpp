// Map entries that make objects trigger: a creature's TRIGGER: script
// (saved with the creature list) and a location's AUTOUSE mark.
#include <gtest/gtest.h>

#include "text/Output.h"
#include "world/MapFile.h"

TEST(ObjectTriggerFields, CreatureScriptRoundTripsAndLocationIsMarked) {
  std::string out;
  SetOutputCapture(&out);
  LoadedObjectList c, l;
  ASSERT_TRUE(LoadObjectListText("CLIST: 4\nC: 0 1 2 3\nTRIGGER: 17\nC: 0 1 4 4\nEND\n", 'C', c));
  ASSERT_TRUE(LoadObjectListText("LLIST: 2\nL: 0 1 5 5\nAUTOUSE\nVERIFYNM\nEND\n", 'L', l));
  SetOutputCapture(nullptr);
  EXPECT_EQ(c.creatures->Get(1)->triggerScript, 17);
  EXPECT_EQ(c.creatures->Get(2)->triggerScript, 0);
  EXPECT_EQ(l.locations->Get(1)->flags, LocationAutoUse | 8);
  const std::string saved = SaveCreatureListText(*c.creatures);
  EXPECT_NE(saved.find("TRIGGER: 17\nC: 2 "), std::string::npos) << saved;
  LoadedObjectList again;
  ASSERT_TRUE(LoadObjectListText(saved, 'C', again));
  EXPECT_EQ(again.creatures->Get(1)->triggerScript, 17);
  EXPECT_TRUE(out.empty()) << out;
}
