// Merchants: prices, buying with credit, selling back, and the faults of
// large numbers.
#include <string>

#include "TradeFixture.h"
#include "play/ActionCommands.h"
#include "play/trade/Store.h"

namespace {
// Store 1 has three entries and factor 1.0; it sells from a numbered list, buys back at SELL 50
// and uses credit. Store 2 refuses every class but 3, and store 3 has one entry and no list
// prompt.
const char* const kStores =
    "LIST: 4\n"
    "STORE: 1 3 1.0\n"
    "LHEADER: \"Wares:\"\n"
    "E: ITEM 3 10 1 \"Sword\" \"A fine blade.\"\n"
    "E: ITEM 14 8 1 \"Bread\" <NULL>\n"
    "E: XHP 0 10 1000 \"Healing\" \"You feel better.\"\n"
    "PROMPT: 1 0 1\n"
    "SELL: 50\n"
    "USECREDIT: 1\n"
    "EMESSAGE: \"Come again!\"\n"
    "STORE: 2 1\n"
    "E: ITEM 3 10 1 \"Sword\" <NULL>\n"
    "PROMPT: 0 0 0\n"
    "CLASS: 3 \"Members only.\"\n"
    "STORE: 3 1\n"
    "E: ITEM 3 10 1 \"Sword\" <NULL>\n"
    "PROMPT: 0 0 0\n";
}  // namespace

class StoreTest : public TradeTest {
 protected:
  StoreTest() {
    Stores(kStores);
    Attributes(40, 60);  // price factor 0.75
    merchant = world.Add(world.Def("Merchant"), 3, 1, 0);
  }
  CreatureObject* merchant = nullptr;
};

TEST_F(StoreTest, PricesFollowThePriceFactor) {
  const CGStore& s = *game().trade.stores->Find(1)->store;
  EXPECT_FLOAT_EQ(StorePriceFactor(game()), 0.75f);
  EXPECT_EQ(s.BuyPrice(s.entries[0], 0.75f), 8);   // 7.5 rounded
  EXPECT_EQ(s.SellPrice(s.entries[0], 0.75f), 7);  // 10 / (2 * 0.75) = 6.67
}

TEST_F(StoreTest, BuyingAListedEntry) {
  Give(Coin, 20);
  Type("1");
  Type("2");
  // Entry 1 with a quantity of 2 buys two swords at 8 each for 16, leaving 4 of 20. The listed
  // bread costs 8 × 0.75 = 6 and the healing 10 × 0.75 = 7.5, rounded to 8.
  ASSERT_EQ(DoStore(game(), 1, merchant, StoreBuyOnly), 1);
  EXPECT_EQ(out(), "Wares:\n1: 1 Sword for 8\n2: 1 Bread for 6\n3: 1000 Healing for 8\n? How many? A fine blade.\n");
  EXPECT_EQ(Held(Sword), 2);
  EXPECT_EQ(Held(Coin), 4);
  // No choice, a choice out of range: the exit message.
  for (const char* typed : {"", "0", "4", "9"}) {
    out().clear();
    Type(typed);
    // Each answer that names no entry from 1 to 3 leaves with the exit message and spends nothing.
    ASSERT_EQ(DoStore(game(), 1, merchant, StoreBuyOnly), 1);
    EXPECT_TRUE(Has("? Come again!\n")) << typed;
  }
  out().clear();
  Type("1");
  Type("0");
  // A quantity of 0 also ends with the exit message, and the 4 coins are untouched.
  ASSERT_EQ(DoStore(game(), 1, merchant, StoreBuyOnly), 1);
  EXPECT_TRUE(Has("How many? Come again!\n"));
  EXPECT_EQ(Held(Coin), 4);
}

TEST_F(StoreTest, MerchantCreditAndPartPayment) {
  Give(Coin, 5);
  merchant->credit = 3;
  Type("1");
  Type("2");
  Keys({'Y'});
  // Two swords cost 16, but the 3 already on credit plus 5 coins make only 8. Answering 'Y' pays
  // the 5 coins on account, which raises the credit to 8 and hands over no sword.
  ASSERT_EQ(DoStore(game(), 1, merchant, StoreBuyOnly), 1);
  EXPECT_TRUE(Has("Credit: 3\n"));
  EXPECT_TRUE(Has("You have already paid 3 of 16\n"));
  EXPECT_TRUE(Has("You don't have that much! (costs 16, you have 8)\n"));
  EXPECT_TRUE(Has("Would you like to pay for some of that now? "));
  EXPECT_EQ(merchant->credit, 8);
  EXPECT_EQ(Held(Coin), 0);
  EXPECT_EQ(Held(Sword), 0);
  // With 10 more the credit pays first.
  Give(Coin, 10);
  Type("1");
  Type("2");
  // Now the 8 on credit covers half of the 16 and 8 of the 10 coins pay the rest, leaving 2 coins
  // and the credit at 0.
  ASSERT_EQ(DoStore(game(), 1, merchant, StoreBuyOnly), 1);
  EXPECT_EQ(Held(Sword), 2);
  EXPECT_EQ(Held(Coin), 2);
  EXPECT_EQ(merchant->credit, 0);
}

TEST_F(StoreTest, CreditNeverWrapsAndNoGoldIsLost) {
  Give(Coin, 1000);
  pc().inventory.Find(Coin)->quantity = 40000;
  Type("1");
  // 100000 swords at 8 cost 800000, far beyond the 40000 coins, so the part payment is offered.
  Type("100000");
  Keys({'Y'});
  ASSERT_EQ(DoStore(game(), 1, merchant, StoreBuyOnly), 1);
  EXPECT_EQ(merchant->credit, 32767);  // what the 16-bit credit holds
  // The coins taken equal the credit stored, so capping the credit takes no extra gold.
  EXPECT_EQ(Held(Coin), 40000 - 32767);
}

TEST_F(StoreTest, HugeQuantityIsPricedInSixtyFourBits) {
  Give(Coin, 8);
  Attributes(0, 0);  // price factor 1: a loaf costs 8
  Type("2");
  Type("536870913");  // 8 x 536870913 wraps to 8 in 32 bits
  ASSERT_EQ(DoStore(game(), 1, merchant, StoreBuyOnly), 1);
  // 8 × 536870913 is 4294967304 in 64 bits, so the true cost is shown and nothing is sold.
  EXPECT_TRUE(Has("You don't have that much! (costs 4294967304, you have 8)\n"));
  EXPECT_EQ(Held(Bread), 0);
  EXPECT_EQ(Held(Coin), 8);
}

TEST_F(StoreTest, LargeHealingNeverBecomesALoss) {
  Give(Coin, 1000);
  Type("3");
  Type("70");  // 70,000 hit points: more than 16 bits hold
  // 70 units at 8 each cost 560 of the 1000 coins, and the hit points stop at 32767 instead of
  // wrapping.
  ASSERT_EQ(DoStore(game(), 1, merchant, StoreBuyOnly), 1);
  EXPECT_EQ(pc().body.hp, 32767);
}

TEST_F(StoreTest, SellingBack) {
  Give(Sword, 3);
  // 'S' picks selling; entry 1 and a count of 2 are typed next.
  Keys({'S'});
  Type("1");
  Type("2");
  // The sword sells for 10 / (2 × 0.75) = 6.67, rounded to 7, and the bread for 8 / 1.5 = 5.33,
  // rounded to 5, so two swords bring 14.
  ASSERT_EQ(DoStore(game(), 1, merchant, StoreOwnChoice), 1);
  EXPECT_EQ(out(), "Buy or sell? SELL\n1: 1 Sword for 7\n2: 1 Bread for 5\n? How many (you have 3)? You sell 2 Sword for 14\n");
  EXPECT_EQ(Held(Sword), 1);
  EXPECT_EQ(Held(Coin), 14);  // a purse is made for the payment
  // The last one, readied, stays.
  pc().weapon = Sword;
  out().clear();
  Type("1");
  // With the sword readied and only one left, the sale is refused.
  ASSERT_EQ(DoStore(game(), 1, merchant, StoreSellOnly), 1);
  EXPECT_TRUE(Has("In use!  You may not sell this item.\n"));
  EXPECT_EQ(Held(Sword), 1);
  out().clear();
  Type("2");
  // Bread is listed, but none is held.
  ASSERT_EQ(DoStore(game(), 1, merchant, StoreSellOnly), 1);
  EXPECT_TRUE(Has("You don't have any!\n"));
}

TEST_F(StoreTest, RefusalsAndErrors) {
  Give(Coin, 50);
  pc().cls = 1;
  // Class 1 is not class 3, so only store 2's refusal text is printed.
  ASSERT_EQ(DoStore(game(), 2, merchant, StoreOwnChoice), 1);
  EXPECT_EQ(out(), "Members only.\n");
  out().clear();
  ASSERT_EQ(DoStore(game(), 3, merchant, StoreOwnChoice), 1);  // no list: the first entry
  EXPECT_EQ(Held(Sword), 1);
  // Store 4 lies within LIST: 4 but is never defined, so DoStore returns 0.
  EXPECT_EQ(DoStore(game(), 4, merchant, StoreOwnChoice), 0);
  EXPECT_EQ(out(), "ERROR (DoStore): Store 4 undefined\n");
  Attributes(250, 250);  // the attribute term above 200: a negative factor
  out().clear();
  // The price error is printed, yet DoStore still returns 1.
  EXPECT_EQ(DoStore(game(), 3, merchant, StoreBuyOnly), 1);
  EXPECT_EQ(out(), "ERROR (CGStore::Buy): Price modifer out of range\n");
  out().clear();
  // Selling at store 1 with the same attributes fails outright and returns 0.
  EXPECT_EQ(DoStore(game(), 1, merchant, StoreSellOnly), 0);
  EXPECT_EQ(out(), "ERROR (Sell): Failed\n");
  // With no store set at all, every call fails before any store is looked up.
  game().trade.stores.reset();
  out().clear();
  EXPECT_EQ(DoStore(game(), 1, merchant, StoreOwnChoice), 0);
  EXPECT_EQ(out(), "ERROR (DoStore): Missing store definitions\n");
}

TEST(StoreDefs, ReadingStoresDat) {
  std::string out;
  SetOutputCapture(&out);
  // LIST 3 holds store 1 (factor 1.5, a FLAG entry, credit from DEF-USECREDIT) and repair store 2
  // (3 per point, bounds of 80 and 10 per cent, modifier 0.5, types 1 and 2). Id 3 is never
  // defined.
  auto set = LoadStoreDefsText(
      "LIST: 3\nDEF-USECREDIT: 1\nSTORE: 1 2 1.5\nE: FLAG 7 20 1 \"A map\" \"Here.\"\nTYPES: 2 1 2\n"
      "REPSTORE: 2 3\nMAXP: 80\nMINP: 10\nPRICEMOD: 0.5\nTYPES: 2 1 2\nE: ITEM 1 1 1 \"x\" <NULL>\nHEADERM: \"Ships:\"\n",
      "stores.dat");
  ASSERT_NE(set, nullptr);
  const CGStore& s = *set->Find(1)->store;
  EXPECT_FLOAT_EQ(s.priceFactor, 1.5f);
  EXPECT_TRUE(s.useCredit);
  // The FLAG entry is read as reward kind 4.
  EXPECT_EQ(s.entries[0].reward.kind, 4);
  EXPECT_EQ(*s.entries[0].message, "Here.");
  const RepairStore& r = *set->Find(2)->repair;
  EXPECT_EQ(r.costPerPoint, 3);
  EXPECT_EQ(r.maxPercent, 80);
  EXPECT_EQ(r.minPercent, 10);
  EXPECT_FLOAT_EQ(r.priceMultiplier, 0.5f);
  // The leading 2 of "TYPES: 2 1 2" is the count of the types that follow.
  EXPECT_EQ(r.types, (std::vector<uint8_t>{1, 2}));
  EXPECT_EQ(*r.header, "Ships:");
  EXPECT_EQ(set->Find(3), nullptr);
  const struct {
    const char* text;
    const char* error;
  } bad[] = {
      {"STORE: 1 1\n", "List not defined"},
      {"LIST: 1\nSTORE: 2 1\n", "Invalid store ID"},
      {"LIST: 1\nSTORE: 1 1\nE: ITEM 1 1 1 \"a\" <NULL>\nE: ITEM 1 1 1 \"a\" <NULL>\n", "Too many entries for the store"},
      {"LIST: 1\nEMESSAGE: \"x\"\n", "Store not defined"},
      {"LIST: 1\nREPSTORE: 1 1\nTYPES: 1 1 2\n", "Invalid TYPES: list"},
  };
  // Each bad text fails as a whole: null is returned and exactly one error line names the cause.
  // Examples are STORE 2 in a list of 1, a second entry for a store sized 1, or TYPES: 1 followed
  // by two values.
  for (const auto& b : bad) {
    out.clear();
    EXPECT_EQ(LoadStoreDefsText(b.text, "stores.dat"), nullptr) << b.text;
    EXPECT_EQ(out, std::string("ERROR (LoadStoreDefs): ") + b.error + "\n") << b.text;
  }
  // Capture is switched off so that later tests print normally.
  SetOutputCapture(nullptr);
}
