// Talking: the conversation and the gift of the creature next to the
// player, or of the one behind a counter.
#include <string>

#include "play/objects/Objects.h"
#include "play/commands/Commands.h"
#include "TradeFixture.h"
#include "play/ActionCommands.h"
#include "scenario/EffectTable.h"

namespace {
enum { CounterTile = 3, Counter = 1, Door = 2, CounterAndDoor = 3 };

class TalkTest : public TradeTest {
 protected:
  TalkTest() {
    npc.name = "Greta";
    npc.conversation = "Welcome to my stall.";
    npc.give = std::make_unique<GiveDef>();
    npc.give->kind = RewardItem;
    npc.give->id = Bread;
    npc.give->amount = 1;
    npc.give->givenText = "Have a loaf.";
    game().scenario.effects = LoadEffectTableText(
        "LIST: 3\nDEF: 1 COUNTER\nDEF: 2 LDOOR\nDEF: 3 MULTI\nMULTI: 2 1\n", "effects.dat", 1);
    auto* counter = new CTile;
    counter->terrain = CapabilityBlocked;
    counter->SetName("Counter");
    world.tiles.AddFree(CounterTile, counter);
  }
  // Greta stands at (x, y); the cell (cx, cy) is a counter whose tile
  // carries `effect`.
  CreatureObject* Stall(int x, int y, int cx, int cy, uint16_t effect) {
    world.tiles.Find(CounterTile)->effect = effect;
    game().map->SetTile(cx, cy, CounterTile);
    CreatureObject* c = world.Add(world.Def("Trader"), x, y, StateStatic);
    c->npcDef = &npc;
    return c;
  }
  std::string Talk(int key) {
    out().clear();
    Keys({key});
    EXPECT_EQ(HandleOverheadKey(game(), 'T'), 1);
    return out();
  }
  NpcDef npc;
};

const char* const kGreta = " -- Greta\nWelcome to my stall.\nHave a loaf.\n";

TEST_F(TalkTest, AcrossACounterToTheCreatureBeyond) {
  // The player stands at (2, 1); east of it the counter, then Greta.
  Stall(4, 1, 3, 1, Counter);
  EXPECT_EQ(Talk(keys::Right), std::string("TALK -- EAST") + kGreta + "CMD: ");
  EXPECT_EQ(Held(Bread), 1);
  EXPECT_EQ(turns, 1);
}

TEST_F(TalkTest, ACounterInAMultiEffectCountsOtherEffectsDoNot) {
  const struct {
    uint16_t effect;
    bool answers;
  } cases[] = {{CounterAndDoor, true}, {Door, false}, {0, false}};
  for (const auto& c : cases) {
    CreatureObject* greta = Stall(4, 1, 3, 1, c.effect);
    const std::string said = Talk(keys::Right);
    EXPECT_EQ(said, c.answers ? std::string("TALK -- EAST") + kGreta + "CMD: "
                              : "TALK -- EAST\nFUNNY, NO RESPONSE!\nCMD: ")
        << "effect " << c.effect;
    RemoveObject(game(), KindCreature, greta->id, true);
  }
}

TEST_F(TalkTest, NobodyBehindTheCounterOrSomeoneOnIt) {
  // Nobody beyond the counter: no answer.
  Stall(5, 0, 3, 1, Counter);
  EXPECT_EQ(Talk(keys::Right), "TALK -- EAST\nFUNNY, NO RESPONSE!\nCMD: ");
  // A creature standing on the counter is the one who answers.
  CreatureObject* onIt = world.Add(world.Def("Cat"), 3, 1, StateStatic);
  NpcDef cat;
  cat.name = "Cat";
  cat.conversation = "Mew.";
  onIt->npcDef = &cat;
  world.Add(world.Def("Trader"), 4, 1, StateStatic)->npcDef = &npc;
  EXPECT_EQ(Talk(keys::Right).rfind("TALK -- EAST -- Cat\nMew.", 0), 0u) << out();
}

TEST_F(TalkTest, AcrossACounterOverAWrappingEdge) {
  // West of (0, 1) the counter at (5, 1) over the edge, Greta at (4, 1).
  world.WrapAll();
  world.Player(0, 1);
  Stall(4, 1, 5, 1, Counter);
  EXPECT_EQ(Talk(keys::Left), std::string("TALK -- WEST") + kGreta + "CMD: ");
}
}  // namespace
