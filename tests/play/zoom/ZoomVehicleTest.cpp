// The party's vehicle during a zoom fight: it waits aside while the party
// fights on foot and the party is back aboard it, whole, when the fight
// ends; scripts test and hurt it; its loss ends the fight.
#include "play/saves/Saves.h"
#include "play/objects/Objects.h"
#include "play/movement/Movement.h"
#include "ZoomFightFixture.h"
#include "play/CreatureTurns.h"
#include "play/party/Party.h"
#include "play/party/SplitTurns.h"
#include "play/vehicles/VehicleRules.h"
#include "play/vehicles/Vehicles.h"
#include "play/zoom/ZoomFight.h"
#include "play/zoom/ZoomVehicle.h"
#include "scenario/ObjDefs.h"

namespace {
class ZoomVehicleTest : public ZoomFightTest {
 protected:
  // The party (on grass beside the rat) aboard a boat that sails on water
  // and grass alike: "Marta", 17 of 30 HP, a gem in the hold, ammunition 2
  // readied.
  void StartAboard(const std::string& extra = "") {
    Start(extra);
    LoadCreateDefsText(game->scenario.defs, 'V',
                       "VLIST: 20\nV: 20 \"Fishing boat\" 120 0 ALL 1.0 0\nCARGOCAP: 40000\nHP: 30\nTYPE: 1\nEND\n",
                       "objdefs.dat");
    const VehicleDef* def = game->scenario.defs.vehicles->Find(20);
    ASSERT_NE(def, nullptr);
    boat = NewVehicleObject(*def);
    boat->name = "Marta";
    boat->hp = 17;
    boat->ammo = 2;
    boat->cargo->entries.push_back(InvEntry{1, 2, 3, -1, false, nullptr});
    ASSERT_EQ(EnterVehicle(*game, boat), 1);
    worldVehicles = CountVehicles();
    out.clear();
  }
  int CountVehicles() {
    int n = 0;
    for (int i = 1; i <= game->vehicles->Size(); ++i) n += game->vehicles->Get(i) != nullptr;
    return n;
  }
  void ExpectBackAboard() {
    EXPECT_FALSE(ZoomFightActive(*game));
    EXPECT_EQ(game->mapNumber, 1);
    EXPECT_EQ(game->playerX, 4);
    EXPECT_EQ(game->playerY, 2);
    EXPECT_EQ(ZoomMapVehicle(*game), nullptr);
    ASSERT_EQ(game->pc->vehicle, boat);  // the same vehicle, not a copy
    EXPECT_STREQ(VehicleName(*boat), "Marta");
    EXPECT_EQ(boat->hp, 17);
    EXPECT_EQ(game->pc->vehicleAmmo, 2);
    ASSERT_EQ(boat->cargo->entries.size(), 1u);
    EXPECT_EQ(boat->cargo->entries[0].quantity, 3);
    EXPECT_EQ(CountVehicles(), worldVehicles);  // not left on the map either
    EXPECT_EQ(VehicleAt(*game, 4, 2), nullptr);
  }
  std::shared_ptr<VehicleObject> boat;
  int worldVehicles = 0;
};

// The fight is fought on foot; every way it ends puts the party back aboard.
TEST_F(ZoomVehicleTest, TheBoatWaitsDuringTheFightAndComesBackWhole) {
  enum End { Victory, Retreat, ScriptExit };
  for (End end : {Victory, Retreat, ScriptExit}) {
    SCOPED_TRACE(int(end));
    scripts.reset();
    StartAboard();
    AttackEast();
    ASSERT_TRUE(ZoomFightActive(*game)) << out;
    EXPECT_EQ(game->pc->vehicle, nullptr);
    EXPECT_EQ(ZoomMapVehicle(*game), boat.get());
    EXPECT_EQ(game->Capability(), game->pc->def.terrainCap);  // on foot
    EXPECT_EQ(CountVehicles(), 0);                             // not on the zoom map
    auto rats = Creatures();
    ASSERT_EQ(rats.size(), 2u);
    if (end == Victory) {
      for (CreatureObject* r : rats) Kill(r);
      EXPECT_NE(out.find("Victory!\n"), std::string::npos) << out;
    } else if (end == Retreat) {
      Kill(rats[0]);
      rats[1]->state = StateStatic;
      game->playerY = 0;
      Keys({'Y'});
      MovePlayer(*game, 0, -1);
      EXPECT_NE(out.find("The Rat group chases you!\n"), std::string::npos) << out;
    } else {
      EXPECT_TRUE(Run("1 ExitZM\n")) << out;
    }
    ExpectBackAboard();
  }
}

// Damage -ZMVEHICLE hurts the waiting boat; CheckVehicle -INCZM tests it.
// Destroyed, it ends the fight: the party is carried off, back aboard the
// wreck, and looks for an escape craft. Ashore it goes on on foot; at sea
// it is lost with the wreck.
TEST_F(ZoomVehicleTest, TheWaitingBoatTakesDamageAndItsLossEndsTheFight) {
  struct Case {
    const char* name;
    bool atSea;
  };
  for (const Case c : {Case{"ashore", false}, Case{"at sea", true}}) {
    SCOPED_TRACE(c.name);
    scripts.reset();
    StartAboard();
    if (c.atSea) {
      game->playerX = 6;  // water; the rat comes beside the boat
      game->playerY = 1;
      CreatureObject* rat = CreatureAt(*game, 5, 2);
      RemoveObject(*game, KindCreature, rat->id, false);
      rat->y = 1;
      RestoreObject(*game, KindCreature, rat->id);
      ZoomStart start;
      start.enemy = rat;
      ASSERT_EQ(DoStaticZoomMap(*game, start), 1) << out;
    } else {
      AttackEast();
    }
    ASSERT_TRUE(ZoomFightActive(*game));
    EXPECT_FALSE(Jumps("CheckVehicle PC HASHP 10"));  // on foot: no vehicle
    EXPECT_TRUE(Jumps("CheckVehicle PC -INCZM HP 17 10"));
    EXPECT_FALSE(Jumps("CheckVehicle PC -INCZM HP 18 10"));
    EXPECT_TRUE(Jumps("CheckVehicle PC -INCZM !NONE 10"));
    out.clear();
    const int hp = game->pc->body.hp;
    EXPECT_TRUE(Run("1 Damage 5 -ZMVEHICLE\n")) << out;
    EXPECT_NE(out.find("Your Marta takes 5 point(s) of damage! (HP:12)\n"), std::string::npos) << out;
    EXPECT_EQ(game->pc->body.hp, hp);  // the character is not hurt
    CheckPCVehicle(*game);             // still afloat: the fight goes on
    EXPECT_TRUE(ZoomFightActive(*game));
    out.clear();
    EXPECT_TRUE(Run("1 Damage 20 -ZMVEHICLE -DEATHCONT\n2 Damage 4 -ZMVEHICLE\n")) << out;
    EXPECT_NE(out.find("Your Marta takes 20 point(s) of damage!\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("4 point(s)"), std::string::npos) << out;  // the wreck takes no more
    EXPECT_EQ(boat->hp, 0);
    EXPECT_EQ(game->pc->body.hp, hp);
    out.clear();
    Keys({' '});  // the key after the loss (there is no craft to choose)
    CheckPCVehicle(*game);
    ExpectLossRetreatAndEscapeSearch("Marta");
    if (HasFatalFailure()) return;
    EXPECT_EQ(out.find("Are you sure"), std::string::npos) << out;
    EXPECT_FALSE(ZoomFightActive(*game));
    EXPECT_EQ(game->mapNumber, 1);
    EXPECT_EQ(ZoomMapVehicle(*game), nullptr);
    if (c.atSea) {
      EXPECT_EQ(game->pc->body.hp, 0);  // lost with the wreck
      EXPECT_FALSE(game->playerMayAct);
    } else {
      EXPECT_EQ(game->pc->body.hp, hp);
      EXPECT_TRUE(game->playerMayAct);
      EXPECT_EQ(game->pc->vehicle, nullptr);  // on foot, the wreck gone
      EXPECT_EQ(VehicleAt(*game, 4, 2), nullptr);
    }
  }
}

// On a zoom map that allows it, a creature kept from the party by water
// strikes at the boat waiting there instead (a blow of 3).
TEST_F(ZoomVehicleTest, ACreatureKeptFromThePartyStrikesAtTheWaitingBoat) {
  StartAboard();
  WriteMap("DATA1\\3.map", "MAP 5 5\n1 1 1 1 1\n1 1 1 1 1\n2 2 2 2 2\n1 1 1 1 1\n1 1 1 1 1\n");
  WriteFile("DATA1\\map3.dat", "QUORVELLIAN914 DATA V1\nAIATTACKTYPE: NORMAL\nAIATTACKMAPVEHICLE: 1\nEND\n");
  CreatureDef* ratDef = game->scenario.defs.creatures->Find(1);
  ratDef->damageDice = 0;
  ratDef->damageBonus = 3;
  AttackEast();
  ASSERT_TRUE(ZoomFightActive(*game));
  auto rats = Creatures();
  ASSERT_EQ(rats.size(), 2u);
  game->playerX = game->pc->body.x = 0;  // beyond the water
  game->playerY = game->pc->body.y = 4;
  struct Case {
    int verbosity;
    const char* line;
  };
  const Case cases[] = {
      {2, "Rat ATTACKS Fishing boat (HP:14)\n"},
      {3, "Rat ATTACKS Fishing boat\nDamage: 3  HP: 11/30\n"},
      {4, "Rat attacks Fishing boat!\nDamage: 3  HP: 8/30\n"},
  };
  for (const Case& c : cases) {
    game->verbosity = c.verbosity;
    rats[0]->moveImmobile = 5;  // it cannot go round either
    rats[0]->state = StateAttack;
    out.clear();
    EXPECT_EQ(NPCTurn(*game, *rats[0]), 2);
    EXPECT_EQ(out, c.line);
  }
  // An ally does not strike; a destroyed boat takes no more blows.
  rats[0]->attackTarget = TargetPCEnemies;
  out.clear();
  NPCTurn(*game, *rats[0]);
  EXPECT_EQ(boat->hp, 8);
  rats[0]->attackTarget = 0;
  boat->hp = 0;
  NPCTurn(*game, *rats[0]);
  EXPECT_EQ(boat->hp, 0);
  EXPECT_EQ(out.find("Fishing boat"), std::string::npos) << out;
}

// A split party whose part in the fight fell: the fight ends by a retreat,
// the fallen leader is no fault, and the living member takes over, aboard.
TEST_F(ZoomVehicleTest, ASplitPartyLosingItsLeaderComesBackAboardUnderTheLiving) {
  StartAboard("PARTY 4\n");
  SplitWithTheLeaderFallen();
  if (HasFatalFailure()) return;
  out.clear();
  Keys({' '});
  EXPECT_EQ(EndPartyTurn(*game), 2) << out;
  EXPECT_EQ(out.find("WARNING"), std::string::npos) << out;
  EXPECT_NE(out.find("Member2:\n"), std::string::npos) << out;
  ASSERT_NE(game->pc, nullptr);
  EXPECT_EQ(MemberName(*game->pc), "Member2");
  EXPECT_FALSE(PartySplit(*game));
  EXPECT_EQ(game->PartyMember(1)->vehicle, nullptr);
  ExpectBackAboard();
}

// A load during a zoom fight leaves nothing of it behind.
TEST_F(ZoomVehicleTest, ALoadForgetsTheFightAndItsVehicle) {
  StartAboard();
  ASSERT_EQ(SaveGame(*game), 1);  // saved aboard on the world map
  AttackEast();
  ASSERT_TRUE(ZoomFightActive(*game));
  ASSERT_EQ(LoadCurrentGame(*game), 1) << out;
  EXPECT_FALSE(ZoomFightActive(*game));
  EXPECT_EQ(game->zoom.enemyCount, 0);
  EXPECT_EQ(ZoomMapVehicle(*game), nullptr);
  ASSERT_NE(game->pc->vehicle, nullptr);  // the save's own boat
  EXPECT_EQ(game->pc->vehicle->hp, 17);
  EXPECT_EQ(SaveGame(*game), 1);
}
}  // namespace
