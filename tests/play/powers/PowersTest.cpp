// Powers on the party and on creatures, area powers, theft, terrain pacing
// and the conditions they leave.
#include <gtest/gtest.h>

#include "play/objects/Objects.h"
#include "../items/ItemsFixture.h"
#include "play/TurnCycle.h"
#include "play/powers/Conditions.h"
#include "play/powers/CreaturePowers.h"
#include "play/powers/PointMods.h"
#include "play/powers/Powers.h"
#include "scenario/EffectTable.h"
#include "scenario/RuleTables.h"
#include "world/CharacterMods.h"

namespace {
const char kEffects[] =
    "LIST: 22\n"
    "DEF: 1 POWER\nPOWER: DAMAGE \"Fire\"\nDAMAGE: 2 4 0\n"
    "DEF: 2 POWER\nPOWER: DAMAGE \"Acid\"\nDAMAGE: 2 4 0\nSAVE: 50\nSAVERED: 50\n"
    "DEF: 3 POWER\nPOWER: LPARALYZE \"Web\"\nDURATION: 515\n"
    "DEF: 4 POWER\nPOWER: APARALYZE \"Cramp\"\nDURATION: 2\n"
    "DEF: 5 POWER\nPOWER: STUN \"Daze\"\nDURATION: 4\n"
    "DEF: 6 POWER\nPOWER: POISON \"Venom\"\nDAMAGE: 1 1 1\n"
    "DEF: 7 POWER\nPOWER: SLEEPEX \"Lull\"\nSAVE: 200\n"
    "DEF: 8 POWER\nPOWER: DARKNESS \"Gloom\"\n"
    "DEF: 9 POWER\nPOWER: PENALTY \"Weakness\"\nWPARAM: 9 0\nMODTYPE: AB\nDURATION: 400\nPLEVEL: 100\n"
    "DEF: 10 POWER\nPOWER: THEFT \"Pickpocket\"\nIDRANGE: 10 12\n"
    "DEF: 11 POWER\nPOWER: TEST \"Probe\"\n"
    "DEF: 12 POWER\nPOWER: HEALSELF \"Mend\"\nDAMAGE: 1 1 5\n"
    "DEF: 13 POWER\nPOWER: TRANSFERHP \"Drain\"\nDAMAGE: 1 1 3\n"
    "DEF: 14 POWER\nPOWER: 99 \"Odd\"\n"
    "DEF: 15 POWER\nPOWER: DAMAGE \"Frost\"\nDAMAGE: 0 0 3\nRESITEM: 2 1\nRESREPITEM: 10\n"
    "DEF: 16 POWER\nPOWER: CIRCLE \"Burst\"\nWPARAM: 11 2\n"
    "DEF: 17 POWER\nPOWER: CIRCLE \"Loop\"\nWPARAM: 16 1\n"
    "DEF: 18 POWER\nPOWER: DAMAGE \"Spite\"\nDAMAGE: 0 0 4\nPMESSAGE: \"Spite bites for %d (%s)! 100%%\"\n"
    "DEF: 19 LDOOR\n"
    "DEF: 20 POWER\nPOWER: TEST \"Lava\"\nFREQUENCY: 2\n"
    "DEF: 21 POWER\nPOWER: CIRCLE \"Fury\"\nWPARAM: 1 1\nFLAG1\n"
    "DEF: 22 POWER\nPOWER: THEFT \"Snatch\"\nIDRANGE: 12 10\n";

class PowersTest : public ItemsTest {
 protected:
  PowersTest() {
    game().scenario.effects = LoadEffectTableText(kEffects, "effects.dat", 65000);
    out().clear();
  }
  int Effect(uint16_t id, CreatureObject* user = nullptr) { return DoEffect(game(), id, user, nullptr); }
  const PowerDef* Power(uint16_t id) { return game().scenario.effects->Find(id)->power.get(); }
};
}  // namespace

TEST_F(PowersTest, DamageOnThePlayer) {
  ASSERT_TRUE(game().scenario.effects);
  pc().body.hp = 30;
  EXPECT_EQ(Effect(1), PowerDone);
  const int damage = 30 - pc().body.hp;
  EXPECT_GE(damage, 2);
  EXPECT_LE(damage, 8);
  EXPECT_EQ(out(), "Fire causes " + std::to_string(damage) + " damage!\n");

  // A save that succeeds with a save reduction takes half, at least 1.
  pc().def.saveFortitude = 500;
  for (int i = 0; i < 20; ++i) {
    out().clear();
    pc().body.hp = 30;
    EXPECT_EQ(Effect(2), PowerDone);
    if (out().find("Critical failure!") != std::string::npos) continue;
    EXPECT_EQ(out().find("Acid partially evaded! (50% damage)\n"), 0u) << out();
    EXPECT_GE(30 - pc().body.hp, 1);
    EXPECT_LE(30 - pc().body.hp, 4);
  }
  // A file's message takes the damage; its other % signs are plain text.
  out().clear();
  EXPECT_EQ(Effect(18), PowerDone);
  EXPECT_EQ(out(), "Spite bites for 4 (%s)! 100%\n");
  // A character's hit points never go below 0.
  pc().body.hp = 2;
  Effect(18);
  EXPECT_EQ(pc().body.hp, 0);
}

TEST_F(PowersTest, ConditionsOnThePlayer) {
  struct Case {
    uint16_t effect;
    const char* text;
  } cases[] = {
      {3, "Legs paralyzed!\n"}, {4, "Arms paralyzed!\n"}, {5, "Stunned!\n"},
      {6, "Poison!\n"},         {11, "POWER_TEST\n"},
      {14, "ERROR (DoPower): Undefined power 99\n"},
      {12, "ERROR (DoPower/HEALSELF): No user defined\n"},
      {13, "ERROR (DoPower/TRANSFERHP): No user defined\n"},
  };
  pc().def.saveWill = uint16_t(-500);  // every will save fails
  for (const Case& c : cases) {
    out().clear();
    const int r = Effect(c.effect);
    EXPECT_EQ(out(), c.text) << c.effect;
    EXPECT_EQ(r == 0, std::string(c.text).find("ERROR") == 0) << c.effect;
  }
  EXPECT_EQ(pc().body.moveImmobile, 3);  // the low byte of 515
  EXPECT_EQ(pc().body.attackImmobile, 2);
  EXPECT_EQ(game().turn.wait.delayTurns, 4);
  EXPECT_EQ(pc().body.poisonEffect, 6);
  // Sleep always rolls its save; a result below 1 fails the power.
  out().clear();
  EXPECT_EQ(Effect(7), PowerFailed);
  EXPECT_EQ(pc().body.sleepEffect, 0);
  // Poisoned again: left alone without DOSAVE.
  out().clear();
  EXPECT_EQ(Effect(6), PowerAlready);
  EXPECT_EQ(out(), "");
  // Poison ticks each turn (1d1+1) and can kill.
  pc().body.hp = 3;
  ApplyConditions(game(), pc().body, true);
  EXPECT_EQ(out(), "Poison damage: 2\n");
  ApplyConditions(game(), pc().body, true);
  EXPECT_LE(pc().body.hp, 0);
}

TEST_F(PowersTest, SleepExWakesThroughTheTurns) {
  pc().def.saveWill = 0;
  EXPECT_EQ(Effect(7), PowerSaveFailed);  // difficulty 200: no roll reaches it
  EXPECT_EQ(pc().body.sleepEffect, 7);
  EXPECT_TRUE(pc().asleepMark);
  EXPECT_EQ(pc().body.sleepSave, 200);
  out().clear();
  ApplyConditions(game(), pc().body, true);
  EXPECT_EQ(out().substr(0, 16), "You are asleep!\n");
  EXPECT_EQ(pc().body.sleepTurns, 1);
  // After 64 turns the sleeper wakes whatever the save.
  pc().body.sleepTurns = 64;
  out().clear();
  ApplyConditions(game(), pc().body, true);
  EXPECT_EQ(out(), "You are asleep!\nYou wake up!\n");
  EXPECT_EQ(pc().body.sleepEffect, 0);
  EXPECT_FALSE(pc().asleepMark);
}

TEST_F(PowersTest, DarknessPenaltyTheftAndResistItems) {
  game().mapData.dark = 1;
  game().world.lightPoints = 5;
  EXPECT_EQ(Effect(8), PowerDone);
  EXPECT_EQ(out(), "It is dark!\n");
  EXPECT_EQ(game().world.lightPoints, 0);
  out().clear();
  EXPECT_EQ(Effect(8), PowerDone);  // no light burning: nothing
  EXPECT_EQ(out(), "");

  // 400 x 100 would wrap a 16-bit pool into a bonus: held at the largest penalty.
  EXPECT_EQ(Effect(9), PowerDone);
  EXPECT_EQ(out(), "Weakness!\n");
  ASSERT_TRUE(pc().pointMods);
  ASSERT_EQ(pc().pointMods->entries.size(), 1u);
  EXPECT_EQ(pc().pointMods->entries[0].points, -32768);
  EXPECT_EQ(pc().pointMods->entries[0].type, ModAB);
  EXPECT_EQ(pc().pointMods->entries[0].group, 9);
  out().clear();
  EXPECT_EQ(Effect(9), PowerAlready);  // the same again is kept silently
  EXPECT_EQ(out(), "");

  // Theft from 10..12 with only 12 held takes 12 whatever the first roll.
  for (uint32_t seed = 1; seed <= 6; ++seed) {
    SeedRandom(seed);
    Give(Key, 2);
    out().clear();
    EXPECT_EQ(DoPowerTheft(game(), Power(10), nullptr, pc()), 1);
    EXPECT_EQ(Held(Key), 1);
    EXPECT_EQ(out(), "Key was stolen!\n");
    RemoveInvItem(game(), pc(), pc().inventory.Find(Key), 1);
  }
  out().clear();
  EXPECT_EQ(Effect(22), 0);  // a reversed range is refused
  EXPECT_EQ(out(), "ERROR (DoPowerTheft): Invalid range 12-10\n");

  // A resist item is used up and its leftover put on the ground.
  Give(Potion, 2);
  out().clear();
  pc().body.hp = 30;
  EXPECT_EQ(Effect(15), PowerResisted);
  EXPECT_EQ(out(), "Frost resisted by Potion\n");
  EXPECT_EQ(Held(Potion), 1);
  EXPECT_EQ(pc().body.hp, 30);
  const ItemObject* left = ItemAt(game(), game().playerX, game().playerY);
  ASSERT_NE(left, nullptr);
  EXPECT_EQ(left->defId, Rock);
}

TEST_F(PowersTest, PowersOnCreatures) {
  CreatureDef* def = world.Def("Rat", 10);
  CreatureObject* rat = world.Add(def, 4, 1, StateAttack);
  def->saveWill = uint16_t(-500);
  def->saveFortitude = uint16_t(-500);
  PowerModifiers none;
  struct Case {
    uint16_t effect;
    const char* text;
    int result;
  } cases[] = {
      {3, "Rat movement immobilized!\n", 1}, {4, "Rat attacks immobilized!\n", 1}, {5, "Rat has been stunned!\n", 1},
      {6, "Rat has been poisoned!\n", 1},    {11, "POWER_TEST\n", 1},
      {14, "ERROR (DoPowerNPC): Undefined power 99\n", 0},
      {13, "ERROR (DoPowerNPC/TRANSFERHP): No user defined\n", 0},
      {99, "ERROR (DoEffect): Effect 99 undefined\n", 0},
  };
  for (const Case& c : cases) {
    out().clear();
    EXPECT_EQ(DoEffectNPC(game(), c.effect, *rat, nullptr, none), c.result) << c.effect;
    EXPECT_EQ(out(), c.text) << c.effect;
  }
  EXPECT_EQ(rat->moveImmobile, 3);
  EXPECT_EQ(rat->attackImmobile, 2);
  EXPECT_EQ(rat->delay, 4);
  // The modifiers lengthen the turns.
  rat->moveImmobile = 0;
  DoEffectNPC(game(), 3, *rat, nullptr, PowerModifiers{0, 5});
  EXPECT_EQ(rat->moveImmobile, 8);
  // Damage may take a creature below 0; the caller decides its death.
  rat->hp = 2;
  out().clear();
  EXPECT_EQ(DoEffectNPC(game(), 18, *rat, nullptr, none), 1);
  EXPECT_EQ(out(), "Spite causes 4 damage to Rat!\n");
  EXPECT_EQ(rat->hp, -2);
  // Poison ticks in the creature's conditions.
  rat->hp = 5;
  out().clear();
  ApplyConditions(game(), *rat, false);
  EXPECT_EQ(out(), "Rat takes poison damage: 2\n");
  // Transfer to a wounded user, at most what the user lacks.
  pc().body.hp = 27;
  rat->hp = 10;
  out().clear();
  EXPECT_EQ(DoEffectNPC(game(), 13, *rat, &pc().body, none), 1);
  EXPECT_EQ(out(), "Drain transfers 3 HP from Rat to Hero!\n");
  EXPECT_EQ(pc().body.hp, 30);
  EXPECT_EQ(rat->hp, 7);
  // A resistance of the creature's set: always for a chance of 100.
  auto res = std::make_unique<ResistanceTable>(2);
  auto group = std::make_unique<ResistanceGroup>();
  group->entries.push_back({77, 100});
  res->Set(1, std::move(group));
  game().scenario.resistance = std::move(res);
  def->resistance = 1;
  game().scenario.effects->Find(18)->power->resistanceId = 77;
  out().clear();
  EXPECT_EQ(DoEffectNPC(game(), 18, *rat, nullptr, none), 1);
  EXPECT_EQ(out(), "Spite resisted by Rat\n");
  EXPECT_EQ(rat->hp, 7);
}

TEST_F(PowersTest, CircleReachesTheRingsAndRefusesNesting) {
  world.Player(3, 3);
  // A 7 x 7 map filled with rats around the party: radius 2 reaches 20 cells.
  CreatureDef* def = world.Def("Rat", 10);
  game().map = std::make_unique<CMap>();
  game().map->cells.Init(7, 7, 2);
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 7; ++x) game().map->SetTile(x, y, 1);
  game().qmap = std::make_unique<QMap>(7, 7);
  game().overlay.assign(49, 0);
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 7; ++x)
      if (x != 3 || y != 3) world.Add(def, x, y, StateAttack);
  out().clear();
  EXPECT_EQ(Effect(16), PowerDone);
  size_t tests = 0;
  for (size_t pos = 0; (pos = out().find("POWER_TEST", pos)) != std::string::npos; ++pos) ++tests;
  EXPECT_EQ(tests, 21u) << out();  // the party first, then 20 cells
  out().clear();
  EXPECT_EQ(Effect(17), 0);
  EXPECT_EQ(out(),
            "ERROR (DoAreaPowerCircle): Referenced power 16 is itself a circle\n");
  // FLAG1 with a user that is the party's: only the party's enemies.
  const CreatureObject* ally = CreatureAt(game(), 3, 2);
  game().creatures->Get(ally->id)->state = StateWander;
  out().clear();
  EXPECT_EQ(DoAreaPowerCircle(game(), true, *Power(21), &pc().body, &pc().body, PowerModifiers()), 1);
  EXPECT_EQ(out().find("to Hero"), std::string::npos);
  EXPECT_EQ(CreatureAt(game(), 3, 2)->hp, 10);  // not an enemy: untouched
  EXPECT_LT(CreatureAt(game(), 2, 2)->hp, 10);
}

TEST_F(PowersTest, TerrainEffectActsOnEveryThirdCheck) {
  std::string acted;
  for (int check = 0; check < 9; ++check) {
    out().clear();
    DoTerrainEffect(game(), 20, nullptr, nullptr);
    acted += out() == "POWER_TEST\n" ? 'x' : '.';
  }
  EXPECT_EQ(acted, "x..x..x..");
  ForgetTerrainEffect(game());
  EXPECT_EQ(game().world.lastTerrainEffect, 0);
  out().clear();
  EXPECT_EQ(DoTerrainEffect(game(), 99, nullptr, nullptr), 0);
  EXPECT_EQ(out(), "ERROR (DoTerrainEffect): No effect defined\n");
  EXPECT_EQ(DoTerrainEffect(game(), 19, nullptr, nullptr), 1);  // not a power: nothing
}

TEST_F(PowersTest, OnHitEffectAndCreaturePower) {
  CreatureDef* def = world.Def("Spider", 10);
  def->attackEffect = 3;
  def->attackBonus = 1000;
  CreatureObject* spider = world.Add(def, 3, 1, StateAttack);
  pc().def.saveWill = uint16_t(-500);
  out().clear();
  DoAttack(game(), CreatureFighter(spider), PCFighter(game()));
  EXPECT_NE(out().find("Legs paralyzed!"), std::string::npos) << out();
  // A special power by chance, range and kind.
  def->powerEffect = 11;
  game().scenario.effects->Find(11)->power->chance = 100;
  out().clear();
  EXPECT_EQ(UseCreaturePower(game(), *spider, nullptr, 2, 1, 1), 2);
  EXPECT_EQ(out(), "Spider uses a power!\nPOWER_TEST\n");
  game().scenario.effects->Find(11)->power->chance = 0;
  out().clear();
  EXPECT_EQ(UseCreaturePower(game(), *spider, nullptr, 2, 1, 1), -1);
  EXPECT_EQ(out(), "");
  // Theft needs a party member as the target.
  def->powerEffect = 10;
  game().scenario.effects->Find(10)->power->chance = 100;
  EXPECT_EQ(UseCreaturePower(game(), *spider, spider, 3, 1, 0), -1);
}

TEST(PointCounterMods, AddUseRemoveAndCap) {
  CPointCounterModList list;
  EXPECT_EQ(AddPointCM(&list, ModAB, 1, 7, 3), 1);
  EXPECT_EQ(UsePointCM(&list, ModAB), 3);
  EXPECT_EQ(UsePointCM(&list, ModAB), 3);
  EXPECT_EQ(UsePointCM(&list, ModAB), 1);
  EXPECT_TRUE(list.entries.empty());
  EXPECT_EQ(AddPointCM(&list, ModAll, 2, 5, 2), 1);
  EXPECT_EQ(UsePointCM(&list, ModAC), 0);  // ALL never applies to AC
  EXPECT_EQ(list.entries[0].points, 5);
  EXPECT_EQ(AddPointCM(&list, ModAll, 2, 9, 1), 3);  // smaller use maximum: kept
  EXPECT_EQ(AddPointCM(&list, ModAll, 2, 4, 2), 3);  // same maximum, smaller pool: kept
  EXPECT_EQ(AddPointCM(&list, ModWill, 2, -6, 2), 2);
  EXPECT_EQ(UsePointCM(&list, ModWill), -2);
  EXPECT_EQ(AddPointCM(&list, ModAB, 3, 4, 1), 1);
  EXPECT_EQ(AddPointCM(&list, ModAB, 4, 6, 1), 1);
  EXPECT_EQ(CapPointCM(&list, 5, 20, 0), 5);   // held 4 + 4 + 6
  EXPECT_EQ(CapPointCM(&list, 9, 20, 0), 6);
  EXPECT_EQ(CapPointCM(&list, 9, 20, 4), 9);   // group 4 not counted
  EXPECT_EQ(RemovePointCM(&list, 5, false), 1);  // removes the 4, not the 6
  EXPECT_EQ(list.entries.size(), 2u);
  EXPECT_EQ(RemovePointCM(&list, 5, false), 2);
  EXPECT_EQ(RemovePointCM(&list, 1, true), 1);  // every bonus
  ASSERT_EQ(list.entries.size(), 1u);
  EXPECT_EQ(list.entries[0].points, -4);
  EXPECT_EQ(AddPointCM(nullptr, 1, 1, 1, 1), 0);
}

TEST(PointCounterMods, CharacterFileLine) {
  CPointCounterModList list;
  list.entries = {{ModAB, 9, -40, 2}, {ModAll, 0, 5, 1}};
  const std::string line = FormatPointCMLine(list);
  EXPECT_EQ(line, " MT AB GR 9 PTS -40 UM 2; MT ALL PTS 5 UM 1");
  CPointCounterModList back;
  ASSERT_TRUE(ParsePointCMLine(line, back));
  ASSERT_EQ(back.entries.size(), 2u);
  EXPECT_EQ(back.entries[0].points, -40);
  EXPECT_EQ(back.entries[1].type, ModAll);
  std::string out;
  SetOutputCapture(&out);
  EXPECT_FALSE(ParsePointCMLine(" MT AB XX 4", back));
  EXPECT_FALSE(ParsePointCMLine(" MT AB GR", back));
  SetOutputCapture(nullptr);
  EXPECT_TRUE(back.entries.empty());
  EXPECT_EQ(out,
            "ERROR (LoadPCMListOpenFile MT): Invalid token: XX\n"
            "ERROR (LoadPCMListOpenFile GR): Missing parameter\n");
}
