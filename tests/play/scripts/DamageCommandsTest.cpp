// Damage, Trap, CreatureDamage, GiveSP, HealVehicle and the ability checks.
#include "ScriptCommandFixture.h"
#include "platform/Random.h"
#include "platform/RandomInt.h"
#include "play/Combat.h"
#include "play/scripts/CreatureScripts.h"

namespace {
// Fixture for the damage, healing and check commands. It adds a raft vehicle and a way to know a
// d100 roll before a script draws it.
class DamageScripts : public ScriptCommandTest {
 protected:
  PCRecord& Pc() { return *game->pc; }
  // The party aboard a raft with the hit points given (20 at most).
  VehicleObject& Board(int hp) {
    // raftDef is a fixture member, so raft->def stays valid after Board returns. The character's
    // vehicle pointer keeps the raft alive for the returned reference.
    raftDef.maxHp = 20;
    raftDef.name = "Raft";
    auto raft = std::make_shared<VehicleObject>();
    raft->def = &raftDef;
    raft->hp = int16_t(hp);
    Pc().vehicle = raft;
    return *raft;
  }
  // The d100 roll the generator gives after the seed.
  static int RollAfter(uint32_t seed) {
    SeedRandom(seed);
    const int r = RandomInt(1, 100);
    SeedRandom(seed);
    return r;
  }
  VehicleDef raftDef;
};

// The results of the percentage cases are fixed. 50% of 7 takes 3, 50% of 100 takes 49 rather than
// 50, 1% of 7 still takes 1, and a plain 6 takes 6.
TEST_F(DamageScripts, PercentDamageTruncatesInSinglePrecision) {
  Start();
  const struct {
    int maximum;
    const char* amount;
    int taken;
  } cases[] = {{7, "50%", 3}, {100, "50%", 49}, {7, "1%", 1}, {20, "6", 6}};
  for (const auto& c : cases) {
    Pc().def.maxHp = uint16_t(c.maximum);
    Pc().body.hp = int16_t(c.maximum);
    out.clear();
    ASSERT_TRUE(Run(std::string("1 Damage ") + c.amount + "\n"));
    EXPECT_EQ(out, "You take " + std::to_string(c.taken) + " point(s) of damage!\n") << c.amount;
    EXPECT_EQ(Pc().body.hp, c.maximum - c.taken) << c.amount;
  }
  out.clear();
  // The last case left 14 hp. Damage 0 prints nothing, and the silenced 3 points bring hp to 11.
  ASSERT_TRUE(Run("1 Damage 0\n2 Damage 3 -NOMESSAGE -NOFX\n"));
  EXPECT_EQ(out, "");
  EXPECT_EQ(Pc().body.hp, 11);
  EXPECT_EQ(Fails("Damage 3 -LOUD"), "SCRIPT ERROR (Damage): Invalid option: -LOUD\nSCRIPT ERROR: Line 0\n");
}

// While aboard a raft with hp left, the raft takes the damage instead of the character.
TEST_F(DamageScripts, AVehicleTakesTheDamageWhileAboard) {
  Start();
  VehicleObject& raft = Board(5);
  const int hp = Pc().body.hp;
  // With the same seed, the script's 3d4 rolls the same total as this precomputed one.
  SeedRandom(11);
  const int rolled = DiceRoll(3, 4, 0);
  SeedRandom(11);
  ASSERT_TRUE(Run("1 Damage 3d4 -DEATHCONT\n"));
  EXPECT_EQ(Pc().body.hp, hp);
  // The raft's hp stops at 0. The "(HP:n)" suffix appears only while some hp is left.
  const int left = std::max(0, 5 - rolled);
  EXPECT_EQ(raft.hp, left);
  EXPECT_EQ(out, "Your Raft takes " + std::to_string(rolled) + " point(s) of damage!" +
                     (left ? " (HP:" + std::to_string(left) + ")" : "") + "\n");
  // A wrecked raft shields no longer.
  raft.hp = 0;
  out.clear();
  ASSERT_TRUE(Run("1 Damage 2\n"));
  EXPECT_EQ(out, "You take 2 point(s) of damage!\n");
  raft.hp = 2;
  out.clear();
  ASSERT_TRUE(Run("1 Damage 4\n2 M AFTER\n"));  // the raft goes down: the script stops
  EXPECT_EQ(out, "Your Raft takes 4 point(s) of damage!\n");
  EXPECT_EQ(raft.hp, 0);
}

// A killing Damage halts the script, so AFTER is not printed unless -DEATHCONT is given. The hp
// stops at 0, as with 5 hp taking 9.
TEST_F(DamageScripts, DeathHaltsTheScriptUnlessItGoesOn) {
  Start();
  ASSERT_TRUE(Run("1 Damage DEATH\n2 M AFTER\n"));
  EXPECT_EQ(out, "You are killed!\n");
  EXPECT_EQ(Pc().body.hp, 0);
  Pc().body.hp = 5;
  out.clear();
  ASSERT_TRUE(Run("1 Damage 9 -DEATHCONT\n2 M AFTER\n"));
  EXPECT_EQ(out, "You take 9 point(s) of damage!\nAFTER\n");
  EXPECT_EQ(Pc().body.hp, 0);
}

// verbosity 3 prints the save line. The reflex save of 20 is added to the roll, so against 60 a
// roll of 40 or more evades. 2d1+1 always deals 3.
TEST_F(DamageScripts, TrapsAreEvadedByTheSave) {
  Start();
  game->verbosity = 3;
  Pc().def.saveReflex = 20;
  int evaded = 0, hit = 0;
  // Seeds are tried until both an evaded and a hit outcome have been seen, giving up after 40.
  for (uint32_t seed = 1; seed <= 40 && !(evaded && hit); ++seed) {
    const int roll = RollAfter(seed);
    Pc().body.hp = 20;
    out.clear();
    ASSERT_TRUE(Run("1 Trap 2d1+1 R 60\n"));
    const std::string save = "Save: R  Roll: " + std::to_string(roll) + "  Modified: " + std::to_string(roll + 20) + "\n";
    if (roll >= 40) {
      ++evaded;
      EXPECT_EQ(out, save + "Evaded!\n");
      EXPECT_EQ(Pc().body.hp, 20);
    } else {
      ++hit;
      EXPECT_EQ(out, save + "You take 3 point(s) of damage!\n");
      EXPECT_EQ(Pc().body.hp, 17);
    }
  }
  EXPECT_TRUE(evaded && hit);
  out.clear();
  ASSERT_TRUE(Run("1 Trap 1d2 0 0\n2 Trap DEATH -DEATHCONT\n3 M AFTER\n"));
  EXPECT_EQ(Pc().body.hp, 0);
  EXPECT_NE(out.find("You are killed!\nAFTER"), std::string::npos);
  // Trap rejects a bare number as its amount, although Damage accepts one.
  EXPECT_EQ(Fails("Trap 5 R 60"), "SCRIPT ERROR (Trap): Invalid amount argument \"5\"\nSCRIPT ERROR: Line 0\n");
  EXPECT_EQ(Fails("Trap 1d4 X 3"), "SCRIPT ERROR (Trap): Invalid save type \"X\"\nSCRIPT ERROR: Line 0\n");
}

// The rat has hp 4 of its maximum 4. Damage of 2 brings it down to half, which sends it into
// retreat.
TEST_F(DamageScripts, CreatureDamageRetreatsAndKills) {
  Start();
  CreatureObject& rat = *Rat();
  rat.hp = 4;
  ASSERT_EQ(rat.def->maxHp, 4);
  ASSERT_TRUE(Run("1 CreatureDamage 1 2\n"));
  EXPECT_EQ(out, "Rat takes 2 point(s) of damage!\n");
  EXPECT_EQ(rat.state, StateRetreat);  // down to half: it flees
  // Creature 0 in CreatureDamage means the context's creature value, which is set here to the rat.
  Context().creatureValue = CreatureRef(*game, 1);
  out.clear();
  const int32_t xp = Pc().xp;
  ASSERT_TRUE(Run("1 CreatureDamage 0 DEATH -NOMESSAGE -NOFX\n"));
  EXPECT_EQ(out.find("Rat KILLED!\n"), 0u);
  EXPECT_EQ(game->creatures->Get(1), nullptr);
  // The kill does not lower the character's xp.
  EXPECT_GE(Pc().xp, xp);
  EXPECT_EQ(Fails("CreatureDamage 1 3"), "SCRIPT ERROR (CreatureDamage): Could not get creature 1\nSCRIPT ERROR: Line 0\n");
}

TEST_F(DamageScripts, AKillScriptSeesTheKilledCreatureAsCreatureValue) {
  Start();
  CreatureDef& ratDef = *game->scenario.defs.creatures->Find(1);
  ratDef.killScript = 9;
  ratDef.look = "A grey rat.";
  // Script 9 looks at the rat and prints its name and credit. It then jumps to tag 0 if creature
  // value 0 is the rat, which skips "Not the rat".
  WriteFile("DATA1\\script9.dat",
            "QUORVELLIAN914 DATA V1\nSCRIPT: 8\n1 Look\n2 CM -CREATURE \" \" -CREDIT -NL\n"
            "3 CheckCreatureEx 0 DEFID 1 0\n4 M \"Not the rat\"\nEND\n");
  CreatureObject& rat = *Rat();
  rat.credit = 7;
  rat.hp = 0;
  // The creature value points at the missing creature 3. The check can only pass if the kill sets
  // the value to the rat before running the script.
  Context().creatureValue = CreatureRef(*game, 3);  // left over from another script
  ASSERT_EQ(KillRetreatCheck(*game, CreatureFighter(&rat), nullptr), 2);
  EXPECT_NE(out.find("\n[A grey rat.]\nRat 7\n"), std::string::npos) << out;
  EXPECT_EQ(out.find("Not the rat"), std::string::npos) << out;
  EXPECT_EQ(game->creatures->Get(1), nullptr);
  // After the kill script, the creature value is cleared, not left pointing at the removed rat.
  EXPECT_EQ(Context().creatureValue.kind, ScriptObjectKind::None);
}

// GiveSP with spMax 0 has no effect. -SHOWNE prints this, and lastResult is StateInc.
TEST_F(DamageScripts, GiveSPAndHealVehicle) {
  Start();
  Pc().spMax = 0;
  EXPECT_TRUE(Run("1 GiveSP 5 -SHOWNE\n"));
  EXPECT_EQ(out, "No effect\n");
  EXPECT_EQ(Context().lastResult, StateInc);
  Pc().spMax = 10;
  Pc().sp = 4;
  out.clear();
  ASSERT_TRUE(Run("1 GiveSP 50%\n2 GiveSP MAX\n3 GiveSP 3 EXTRA\n4 GiveSP 1d1\n"));
  // GiveSP MAX fills SP up to spMax, and only EXTRA carries it past, to 13 of 10. The final 1d1
  // prints nothing.
  EXPECT_EQ(out, "Gained 4 SP (8/10)\nGained 2 SP (10/10)\nGained 3 SP (13/10)\n");
  EXPECT_EQ(Context().lastResult, StateInc);  // already above the maximum
  EXPECT_EQ(Fails("GiveSP 2 MORE"), "SCRIPT ERROR (GiveSP): Invalid option: MORE\nSCRIPT ERROR: Line 0\n");

  VehicleObject& raft = Board(5);
  out.clear();
  // Healing 5 takes the raft from 5 to 10. The MAX heal capped at 50% leaves it there and prints
  // nothing.
  ASSERT_TRUE(Run("1 HealVehicle PC 5\n2 HealVehicle PC MAX -MAXP 50\n"));
  EXPECT_EQ(out, "Raft gained 5 HP (10/20)\n");  // 50 per cent of 20 is 9: nothing more
  EXPECT_EQ(raft.hp, 10);
  // With the 50% cap already reached, -ITAG 10 makes the command jump.
  EXPECT_TRUE(Jumps("HealVehicle PC 4 -MAXP 50 -ITAG 10"));
  // MAX heals to 20, -EXTRA adds 6 for 26, and 26 plus 9 is held at the 150% cap of 29.
  ASSERT_TRUE(Run("1 HealVehicle PC MAX\n2 HealVehicle PC 6 -EXTRA\n3 HealVehicle PC 9 -EXTRA -MAXP 150\n"));
  EXPECT_EQ(raft.hp, 29);  // 150 per cent of 20 is 29
  EXPECT_EQ(Fails("HealVehicle 9 5"), "SCRIPT ERROR (HealVehicle): Invalid vehicle: 9\nSCRIPT ERROR: Line 0\n");
  EXPECT_EQ(Fails("HealVehicle PC -3"), "SCRIPT ERROR (HealVehicle): Invalid amount: -3\nSCRIPT ERROR: Line 0\n");
}

// verbosity 4 prints the roll line. A check passes when the roll plus the attribute reaches the
// target, so roll + 5 passes and roll + 6 fails.
TEST_F(DamageScripts, AbilityChecksRollAgainstTheTarget) {
  Start();
  game->verbosity = 4;
  // Attributes all 5: the modified roll is the roll plus 5.
  for (uint16_t& a : Pc().attrib) a = 5;
  const int roll = RollAfter(5);
  EXPECT_EQ(Jumps("AbilCheck STR " + std::to_string(roll + 5) + " 10"), true);
  EXPECT_NE(out.find("Abil: STR  Roll: " + std::to_string(roll) + "  Modified: " + std::to_string(roll + 5)),
            std::string::npos);
  // Each check is reseeded so it draws the same roll.
  RollAfter(5);
  // -S suppresses the roll line.
  EXPECT_FALSE(Jumps("AbilCheck STR " + std::to_string(roll + 6) + " 10 -S"));
  EXPECT_EQ(out.find("Abil:"), std::string::npos);
  RollAfter(5);
  EXPECT_TRUE(Jumps("AbilCheck PER " + std::to_string(roll + 5) + " 10"));
  EXPECT_EQ(out.find("Abil:"), std::string::npos);  // perception is secret
  RollAfter(5);
  // -V shows the secret perception roll.
  Jumps("AbilCheck PER 1 10 -V");
  EXPECT_NE(out.find("Abil: PER"), std::string::npos);
  Rat()->def = game->scenario.defs.creatures->Find(1);
  // The rat's will save is read as a signed 16-bit value before it is added to the roll.
  const int ratWill = int16_t(Rat()->def->saveWill);
  RollAfter(5);
  EXPECT_TRUE(Jumps("CreatureAbilCheck 1 W " + std::to_string(roll + ratWill) + " 10"));
  RollAfter(5);
  EXPECT_FALSE(Jumps("CreatureAbilCheck 1 W " + std::to_string(roll + ratWill + 1) + " 10"));
  const struct {
    const char* command;
    const char* message;
  } cases[] = {
      {"AbilCheck LUCK 5 10", "SCRIPT ERROR (AbilCheck): Invalid type \"LUCK\""},
      {"AbilCheck STR 5", "SCRIPT ERROR (AbilCheck): Argument underrun"},
      {"CreatureAbilCheck 3 W 5 10", "SCRIPT ERROR (CreatureAbilCheck): Could not get creature 3"},
      {"CreatureAbilCheck 1 STR 5 10", "SCRIPT ERROR (CreatureAbilCheck): Invalid type \"STR\""},
      {"Effect 99", "SCRIPT ERROR (Effect): Effect 99 failed"},
  };
  // The error is searched for rather than compared exactly, because a failing command may print
  // other text around it.
  for (const auto& c : cases) {
    const std::string got = Fails(c.command);
    EXPECT_NE(got.find(std::string(c.message) + "\nSCRIPT ERROR: Line 0\n"), std::string::npos) << got;
  }
}
}  // namespace
