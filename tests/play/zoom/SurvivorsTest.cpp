// The survivor records of zoom fights: the egsave file written and read
// back, its errors (each discards the whole list), and taking a record.
#include <gtest/gtest.h>

#include "play/zoom/SurvivorCount.h"
#include "text/Output.h"

TEST(ZoomSurvivors, FileRoundTripAndTake) {
  ZMEncList list;
  // Two records share encounter 4, so taking by encounter must return them in stored order, first
  // the one with total 9, then the one with total 2.
  StoreZMEncInfo(list, {4, 9, {{5, 2}, {7, 1}}});
  StoreZMEncInfo(list, {6, 3, {{5, 1}}});
  StoreZMEncInfo(list, {4, 2, {{8, 2}}});
  const std::string text = SaveZMEncListText(list);
  // Each record is an EI line with encounter ID and initial total, an SL line with its spec count,
  // then one E line per spec; blank lines separate records.
  EXPECT_EQ(text,
            "QUORVELLIAN914 DATA V1\nEI: 4 9\nSL: 2\nE: 5 2\nE: 7 1\n\nEI: 6 3\nSL: 1\nE: 5 1\n\nEI: 4 2\nSL: 1\n"
            "E: 8 2\n");
  ZMEncList back;
  ASSERT_TRUE(LoadZMEncListText(text, back));
  ASSERT_EQ(back.size(), 3u);
  EXPECT_EQ(back[0].specs, (ZMSpecList{{5, 2}, {7, 1}}));
  EXPECT_EQ(back[1].initialTotal, 3);

  ZMEncInfo taken;
  ASSERT_TRUE(TakeZMEncInfo(back, 4, taken));  // the first record of the encounter
  EXPECT_EQ(taken.initialTotal, 9);
  // ZMEncTotal sums the spec amounts: 2 + 1 = 3.
  EXPECT_EQ(ZMEncTotal(taken.specs), 3);
  ASSERT_TRUE(TakeZMEncInfo(back, 4, taken));
  EXPECT_EQ(taken.initialTotal, 2);
  EXPECT_FALSE(TakeZMEncInfo(back, 4, taken));
  // Only the encounter 6 record is left after both encounter 4 records were taken.
  EXPECT_EQ(back.size(), 1u);
  // An empty list saves as the bare header with no trailing newline, and that text loads back as
  // an empty list.
  EXPECT_EQ(SaveZMEncListText({}), "QUORVELLIAN914 DATA V1");
  EXPECT_TRUE(LoadZMEncListText(SaveZMEncListText({}), back));
  EXPECT_TRUE(back.empty());
}

TEST(ZoomSurvivors, AnyErrorDiscardsTheList) {
  struct Case {
    const char* body;
    const char* message;
  } cases[] = {
      {"EI: 0 3\nSL: 1\nE: 5 1\n", "ERROR (LoadZMEncList): Invalid list ID 0"},
      {"EI: 2 0\nSL: 1\nE: 5 1\n", "ERROR (LoadZMEncList): Invalid original total 0"},
      {"EI: 2 3\nSL: 0\n", "ERROR (LoadZMEncList): Invalid spec list buffer size 0"},
      {"EI: 2 3\nSL: 1\nE: 0 1\n", "ERROR (LoadZMEncList): Invalid spec ID 0"},
      {"EI: 2 3\nSL: 1\nE: 5 0\n", "ERROR (LoadZMEncList): Invalid spec amount 0"},
      {"EI: 2 3\nSL: 1\nE: 5 1\nE: 6 1\n", "ERROR (LoadZMEncList): Could not add spec object to list"},
      {"E: 5 1\n", "ERROR (LoadZMEncList): Could not add spec object to list"},
      {"EI: 2 3\n", "ERROR (LoadZMEncList): Invalid spec list buffer size 0"},
  };
  for (const Case& c : cases) {
    // The target list starts non-empty, so an empty result proves a failed load clears it.
    ZMEncList list = {{9, 1, {{1, 1}}}};
    std::string out;
    SetOutputCapture(&out);
    // Every bad body follows one valid record, so the failure must also discard records already
    // read.
    EXPECT_FALSE(LoadZMEncListText(std::string("QUORVELLIAN914 DATA V1\nEI: 1 1\nSL: 1\nE: 1 1\n") + c.body, list))
        << c.body;
    SetOutputCapture(nullptr);
    EXPECT_TRUE(list.empty()) << c.body;
    EXPECT_NE(out.find(c.message), std::string::npos) << c.body << "\n" << out;
  }
}

TEST(ZoomSurvivors, CountedPerDefinitionInOrderOfFirstAppearance) {
  CreatureList list(6);
  const uint16_t defs[] = {7, 5, 7, 9, 5};
  for (int i = 0; i < 5; ++i) {
    auto c = std::make_unique<CreatureObject>();
    // The creature at i = 3 (def 9) has 0 hp and fails the predicate, which leaves defs 7, 5, 7, 5
    // to be counted.
    c->id = uint16_t(i + 1), c->defId = defs[i], c->hp = i == 3 ? 0 : 4;
    list.Set(i + 1, std::move(c));
  }
  const ZMEncInfo info = GetZMEncInfo(list, 3, 8, [](const CreatureObject& c) { return c.hp > 0; });
  EXPECT_EQ(info.encounterID, 3);
  EXPECT_EQ(info.initialTotal, 8);
  EXPECT_EQ(info.specs, (ZMSpecList{{7, 2}, {5, 2}}));
}
