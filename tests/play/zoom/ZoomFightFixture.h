#pragma once
// A zoom-fight scenario: map 1 fights on zoom maps, every fight goes to
// map 3, the party beside the rat.
#include <memory>
#include <string>
#include <vector>

#include "play/saves/Saves.h"
#include "../scripts/ScriptCommandFixture.h"
#include "play/ActionCommands.h"
#include "play/Combat.h"
#include "play/TurnCycle.h"
#include "play/party/Party.h"
#include "play/zoom/ZoomFight.h"

class ZoomFightTest : public ScriptCommandTest {
 protected:
  // Map 1 fights on zoom maps; every fight goes to map 3 (5 x 5, start 2 2).
  void Start(const std::string& extra = "") {
    WriteFile("DATA1\\scenario.dat", "QUORVELLIAN914 DATA V1\nSTARTMAP 1\nCCPOINTS: 30\nVERBOSITY 2\n"
                                     "AIATTACKTYPE ZOOM\nZOOMENEMIES 2\n" + extra);
    WriteFile("DATA1\\map3.dat", "QUORVELLIAN914 DATA V1\nAIATTACKTYPE: NORMAL\nEND\n");
    WriteFile("DATA1\\zoommapdef0.dat", "QUORVELLIAN914 DATA V1\nDEFS: 1\nE:\nMAP: 3\n");
    NewGame();
    UseTurnCycle();
    scripts = std::make_unique<CGameScripts>(*game, 1);
    UseScripts(*game, *scripts);
    game->turn.ai.npcAI = 0;
    game->playerX = 4;  // beside the rat at (5, 2)
    game->playerY = 2;
    out.clear();
  }
  void TearDown() override {
    scripts.reset();
    PlayTest::TearDown();
  }
  // The party attacks east.
  void AttackEast() {
    Keys({keys::Right});
    FinishCommand(*game, AttackCommand(*game));
  }
  std::vector<CreatureObject*> Creatures() {
    std::vector<CreatureObject*> v;
    for (int i = 1; i <= game->creatures->Size(); ++i)
      if (CreatureObject* c = game->creatures->Get(i); c && !c->off) v.push_back(c);
    return v;
  }
  void Kill(CreatureObject* c) {
    c->hp = 0;
    KillRetreatCheck(*game, CreatureFighter(c), nullptr);
  }
  // The lines of a vehicle lost in a fight come in their order: the loss,
  // the group left behind by the retreat, the search for an escape craft.
  void ExpectLossRetreatAndEscapeSearch(const std::string& vehicle) {
    const size_t destroyed = out.find("Your " + vehicle + " has been destroyed!\n");
    const size_t chases = out.find("The Rat group chases you!\n");
    const size_t escape = out.find("Checking for escape craft...\n");
    ASSERT_NE(destroyed, std::string::npos) << out;
    ASSERT_NE(chases, std::string::npos) << out;
    ASSERT_NE(escape, std::string::npos) << out;
    EXPECT_LT(destroyed, chases);
    EXPECT_LT(chases, escape);
  }
  // A party of two in a fight, split: member 2 went off the zoom map by a
  // way out there, member 1, the leader, fell on it.
  void SplitWithTheLeaderFallen() {
    ASSERT_EQ(CreateParty(*game), 1);
    auto m = LoadPCTemplate(*game);
    m->def.name = "Member2";
    ASSERT_EQ(AddPartyMember(*game, std::move(m)), 2);
    AttackEast();
    ASSERT_TRUE(ZoomFightActive(*game));
    game->party.activeBeforeSplit = 1;
    game->party.split = 1;
    game->party.exitMarker = 5;
    game->PartyMember(2)->gone = true;
    game->pc->body.hp = 0;
  }
};
