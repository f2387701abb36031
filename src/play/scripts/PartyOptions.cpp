// The Party script command: its options, read from left to right, each a
// row of one table. An option acts on the party, on the character it
// selected earlier on the same line, or on the script registers.
#include "play/scripts/PartyOptions.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/Files.h"
#include "play/Game.h"
#include "play/saves/Saves.h"
#include "play/objects/Objects.h"
#include "play/party/Party.h"
#include "play/party/SplitTurns.h"
#include "play/scripts/PlayCommands.h"
#include "scenario/Keywords.h"
#include "scripting/ScriptArgs.h"
#include "scripting/ScriptCommands.h"
#include "scripting/ScriptContext.h"
#include "scripting/ScriptOptions.h"
#include "text/Output.h"
#include "world/WorldPaths.h"

namespace {
// This state lives for one Party line. The selection made by one option is what later options on
// the same line act on.
struct PartyRun {
  CGame& game;
  ScriptContext& context;
  ScriptEngine& engine;
  int selected = 0;   // the selected character's position (0 none)
  int startChar = 1;  // -STARTCHAR
};

// "!" before a tag inverts the test; "STOP" ends the command (unless
// `stopEnds` is false: then it does nothing).
bool TagTest(PartyRun& r, ArgCursor& args, const ScriptArg& tag, bool truth, bool stopEnds = true) {
  // A leading '!' inverts the test, so the tag is followed when truth differs from invert. For
  // example, "20" jumps when the test is true, and "!20" when it is false. STOP in place of a tag
  // ends the options instead of jumping.
  std::string text = tag.text;
  const bool invert = !text.empty() && text[0] == '!';
  if (invert) text.erase(0, 1);
  if (truth == invert) return true;
  if (text == "STOP") return !stopEnds || EndOptions(args);
  ScriptArg t(text);
  return JumpText(r.engine, t, "Party") || GameFail(r.engine);
}

// Position 0 means no selection. PartyMember decides what that returns.
PCRecord* Selected(PartyRun& r) { return r.game.PartyMember(r.selected); }

// A creature by list ID, 0 for the one in CreatureValue; null when none.
CreatureObject* CreatureArg(PartyRun& r, int id) {
  // A non-zero id is looked up directly in the creature list. 0 uses CreatureValue, but only if it
  // is a creature on the current map with a 16-bit key.
  CGame& game = r.game;
  if (!game.creatures) return nullptr;
  if (id != 0) return game.creatures->Get(id);
  const ObjectRef& ref = r.context.creatureValue;
  if (!ref.Is(ScriptObjectKind::Creature) || ref.key1 != game.mapNumber || ref.key2 > 0xFFFF) return nullptr;
  return game.creatures->Get(int(ref.key2));
}

// The member a reference names (its position and record ID); 0 none.
int MemberOfRef(const CGame& game, const ObjectRef& ref) {
  // The reference pairs a position with a record ID. A member that was moved, replaced or is gone
  // makes it stale, and it yields 0.
  if (!ref.Is(ScriptObjectKind::PartyMember) || ref.key1 < 1 || ref.key1 > 255) return 0;
  const PCRecord* m = game.PartyMember(int(ref.key1));
  return m && !m->gone && m->recordId == ref.key2 ? int(ref.key1) : 0;
}

ObjectRef MemberRef(const CGame& game, int k) {
  ObjectRef ref;
  ref.kind = ScriptObjectKind::PartyMember;
  ref.key1 = uint64_t(k);
  // A slot without a member gets record ID 0. MemberOfRef then matches the slot only if a member
  // with ID 0 is later placed there.
  ref.key2 = game.PartyMember(k) ? game.PartyMember(k)->recordId : 0;
  return ref;
}

// Makes member k the active one without the checks of the P command.
void ActivateMember(CGame& game, int k) {
  // In a split party the turn is handed over. Otherwise the member is made active directly.
  if (k == game.party.active) return;
  if (PartySplit(game)) HandOverTurn(game, k);
  else MakeActive(game, k, true);
  ShowActiveMember(game);
}

// A member's cell: the player's for the active member.
void CellOf(const CGame& game, int k, int* x, int* y) {
  // The stored body cell of the active member is not used, because the player's coordinates hold
  // its position. k must name an existing member.
  const PCRecord* m = game.PartyMember(k);
  *x = k == game.party.active ? game.playerX : m->body.x;
  *y = k == game.party.active ? game.playerY : m->body.y;
}

void PlaceMember(CGame& game, int k, int x, int y) {
  // k must name an existing member. Moving the active one also moves the player.
  PCRecord* m = game.PartyMember(k);
  m->body.x = int16_t(x);
  m->body.y = int16_t(y);
  if (k == game.party.active) {
    game.playerX = x;
    game.playerY = y;
  }
}

// Without a loaded map no cell counts as on the map.
bool OnMap(const CGame& game, int x, int y) {
  return game.map && x >= 0 && y >= 0 && x < game.map->Width() && y < game.map->Height();
}

// After members were placed: the view and the members' tiles follow.
void ShowPlacement(CGame& game) {
  // A failure of MoveViewToPlayer is printed by that call and does not stop the option.
  MoveViewToPlayer(game, "ERROR (Party): Could not move display to %d %d");
  UpdateMemberTiles(game);
  game.redrawPending = true;
}

// ---- the character kept in a creature, or loaded from a file

std::unique_ptr<PCRecord> LoadJoining(PartyRun& r, const std::string& source, int id, bool* failSilently) {
  // SAVED first takes a record kept under the creature's definition ID, moving its contents out
  // and erasing the entry. Otherwise it loads save\Default<scenario>\pcid<id>.dat, for example
  // save\Default2\pcid7.dat. Any other source is a confined file name in the scenario directory. A
  // missing creature sets failSilently so no load error is printed.
  CGame& game = r.game;
  if (source == "SAVED") {
    CreatureObject* c = CreatureArg(r, 0);
    if (!c) {
      *failSilently = true;
      return nullptr;
    }
    auto kept = game.party.formerMembers.find(c->defId);
    if (kept != game.party.formerMembers.end() && kept->second) {
      auto rec = std::make_unique<PCRecord>();
      std::swap(*rec, *kept->second);
      game.party.formerMembers.erase(kept);
      return rec;
    }
    char path[64];
    std::snprintf(path, sizeof path, "save\\Default%d\\pcid%d.dat", game.scenarioNumber, id);
    if (!AFileExists(path)) return nullptr;
    return MakePCFromFile(game, path, true);
  }
  if (!IsConfinedName(source)) return nullptr;
  const std::string path = ScenarioDirName(game.scenarioNumber) + "\\" + source;
  if (!AFileExists(path)) return nullptr;
  return MakePCFromFile(game, path, true);
}

// Takes a source and a non-zero ID, and creates the party if there is none. The loaded record gets
// that ID. For SAVED, the creature in CreatureValue leaves the map. A full party sets StateInc and
// ends the options. On success the new member is selected.
bool AddPC(PartyRun& r, ArgCursor& args, const std::string&) {
  const ScriptArg* source = args.Next("-ADDPC");
  const ScriptArg* idArg = source ? args.Next("-ADDPC") : nullptr;
  if (!idArg) return GameFail(r.engine);
  CGame& game = r.game;
  if (!HasParty(game) && !CreateParty(game)) return Fail(r.engine, "Party -ADDPC", "Could not create party");
  const int id = idArg->number;
  if (id == 0) return Fail(r.engine, "Party -ADDPC", "An ID is required");
  bool silent = false;
  std::unique_ptr<PCRecord> rec = LoadJoining(r, source->text, id, &silent);
  if (!rec) {
    if (!silent) PrintLine("SCRIPT ERROR (Party -ADDPC): Failed to load %s", source->text.c_str());
    return GameFail(r.engine);
  }
  rec->recordId = uint16_t(id);
  if (source->text == "SAVED") {
    // The creature it stood in for leaves the map.
    if (CreatureObject* c = CreatureArg(r, 0)) RemoveObject(game, KindCreature, c->id, true);
  }
  const int k = AddPartyMember(game, std::move(rec));
  if (!k) {
    PrintLine("PARTY SYSTEM: Failed to add new character.  If you have reached this scenario's party maximum (%d), "
              "you may be able to remove a character and try again.",
              game.party.size);
    r.engine.resultState = StateInc;
    return EndOptions(args);
  }
  r.selected = k;
  UpdateMemberTiles(game);
  DrawPartyDisplay(game);
  RequestPartyDisplay(game);
  return true;
}

// ---- tests

bool CheckTag(PartyRun& r, ArgCursor& args, const char* option, bool (*truth)(PartyRun&)) {
  // All yes/no tests share this, so "!" and STOP work the same for each of them.
  const ScriptArg* tag = args.Next(option);
  if (!tag) return GameFail(r.engine);
  return TagTest(r, args, *tag, truth(r));
}

// True when a party exists.
bool Check(PartyRun& r, ArgCursor& args, const std::string&) {
  return CheckTag(r, args, "-CHECK", [](PartyRun& x) { return HasParty(x.game); });
}
bool CheckSplit(PartyRun& r, ArgCursor& args, const std::string&) {
  return CheckTag(r, args, "-CHECKSPLIT", [](PartyRun& x) { return PartySplit(x.game); });
}
bool CheckPC(PartyRun& r, ArgCursor& args, const std::string&) {
  return CheckTag(r, args, "-CHECKPC", [](PartyRun& x) { return x.selected != 0; });
}

// Jumps when any member slot holds a record with the given ID, including members that are gone.
// The tag goes straight to JumpText, so "!" and STOP have no special meaning here.
bool CheckId(PartyRun& r, ArgCursor& args, const std::string&) {
  int32_t id = 0;
  const ScriptArg* tag = args.NextInt(&id, "-CHECKID") ? args.Next("-CHECKID") : nullptr;
  if (!tag) return GameFail(r.engine);
  bool found = false;
  for (int k = 1; k <= r.game.party.size; ++k)
    if (const PCRecord* m = r.game.PartyMember(k); m && m->recordId == id) found = true;
  return found && !JumpText(r.engine, *tag, "Party") ? GameFail(r.engine) : true;
}

// With dead set, the test is true when the selected member has fewer than 1 hit point. Otherwise
// it is true when the selected member is the active one. It jumps only when the test is true.
bool CheckSelected(PartyRun& r, ArgCursor& args, const char* option, bool dead) {
  const ScriptArg* tag = args.Next(option);
  if (!tag) return GameFail(r.engine);
  const PCRecord* m = Selected(r);
  const bool truth = dead ? (m && m->body.hp < 1) : (m && r.selected == r.game.party.active);
  return truth && !JumpText(r.engine, *tag, "Party") ? GameFail(r.engine) : true;
}
bool CheckIsAChar(PartyRun& r, ArgCursor& args, const std::string&) {
  return CheckSelected(r, args, "-CHECKISACHAR", false);
}
bool CheckPCDead(PartyRun& r, ArgCursor& args, const std::string&) {
  return CheckSelected(r, args, "-CHECKPCDEAD", true);
}

// An ID of 0 uses the creature in CreatureValue. The jump happens when that creature has the
// CreatureSavesPC flag.
bool CheckSavesPC(PartyRun& r, ArgCursor& args, const std::string&) {
  int32_t id = 0;
  const ScriptArg* tag = args.NextInt(&id, "-CHECKSAVESPC") ? args.Next("-CHECKSAVESPC") : nullptr;
  if (!tag) return GameFail(r.engine);
  const CreatureObject* c = CreatureArg(r, id);
  if (!c) return Fail(r.engine, "Party -CHECKSAVESPC", "Could not get creature: %d", id);
  return (c->flags & CreatureSavesPC) && !JumpText(r.engine, *tag, "Party") ? GameFail(r.engine) : true;
}

// Adds the item's quantity over all members that are not gone. For example, members holding 1 and
// 2 meet a count of 3. Without a party the options end.
bool CheckItem(PartyRun& r, ArgCursor& args, const std::string&) {
  int32_t item = 0, count = 0;
  const ScriptArg* tag = args.NextInt(&item, "-CHECKITEM") && args.NextInt(&count, "-CHECKITEM")
                             ? args.Next("-CHECKITEM")
                             : nullptr;
  if (!tag) return GameFail(r.engine);
  if (!HasParty(r.game)) return EndOptions(args);
  long long held = 0;
  for (int k = 1; k <= r.game.party.size; ++k)
    if (const PCRecord* m = r.game.PartyMember(k); m && !m->gone) held += m->inventory.Quantity(item);
  // STOP does not end the command here.
  return TagTest(r, args, *tag, held >= count, false);
}

// ---- selecting

bool GetPPC(PartyRun& r, ArgCursor& args, const std::string&) {
  // Prefers members with record ID 0, and among equals the highest level. Ties keep the earliest.
  // For example, (ID 5, level 9), (ID 0, level 3), (ID 0, level 6) selects position 3. Gone
  // members are not skipped.
  if (!HasParty(r.game)) return EndOptions(args);
  r.selected = 0;
  int best = -1;
  bool bestMain = false;
  for (int k = 1; k <= r.game.party.size; ++k) {
    const PCRecord* m = r.game.PartyMember(k);
    if (!m) continue;
    const bool main = m->recordId == 0;
    if ((main && !bestMain) || (main == bestMain && m->level > best)) r.selected = k, best = m->level, bestMain = main;
  }
  return true;
}

// The first member of the class is selected. If there is none, the selection becomes 0.
bool GetClassPC(PartyRun& r, ArgCursor& args, const std::string&) {
  int32_t cls = 0;
  if (!args.NextInt(&cls, "-GETCLASSPC")) return GameFail(r.engine);
  if (!HasParty(r.game)) return EndOptions(args);
  r.selected = 0;
  for (int k = 1; k <= r.game.party.size && !r.selected; ++k)
    if (const PCRecord* m = r.game.PartyMember(k); m && m->cls == cls) r.selected = k;
  return true;
}

// The last present member standing on the script's position is selected. If none stands there, the
// selection is 0.
bool GetTargetPosPC(PartyRun& r, ArgCursor& args, const std::string&) {
  if (!HasParty(r.game)) return EndOptions(args);
  r.selected = 0;
  for (int k = 1; k <= r.game.party.size; ++k) {
    const PCRecord* m = r.game.PartyMember(k);
    if (!m || !MemberPresent(*m)) continue;
    int x = 0, y = 0;
    CellOf(r.game, k, &x, &y);
    if (x == r.context.positionX && y == r.context.positionY) r.selected = k;
  }
  return true;
}

// The selection becomes the active member, or 0 without a party.
bool GetAChar(PartyRun& r, ArgCursor&, const std::string&) {
  r.selected = HasParty(r.game) ? r.game.party.active : 0;
  return true;
}

// Searches from the position that was active before the split. An out-of-range position selects no
// one.
bool GetOAChar(PartyRun& r, ArgCursor& args, const std::string&) {
  if (!HasParty(r.game)) return EndOptions(args);
  int k = 0;
  const int from = r.game.party.activeBeforeSplit;
  r.selected = from >= 1 && from <= r.game.party.size && GetPartyMember(r.game, from, &k, nullptr) ? k : 0;
  return true;
}

// Keys '1'-'9' and 'A'-'F' pick positions 1 to 15, for example 'C' is 12, and an empty slot
// selects 0. '0' lists the party and asks for a number. Any other printable key, lowercase letters
// included, is tried as a one-letter keyword that jumps and ends the options.
bool Select(PartyRun& r, ArgCursor& args, const std::string&) {
  CGame& game = r.game;
  if (!HasParty(game)) return EndOptions(args);
  const int key = GetKey();
  if ((key >= '1' && key <= '9') || (key >= 'A' && key <= 'F')) {
    r.selected = key <= '9' ? key - '0' : key - 'A' + 10;
    PrintLine("%d", r.selected);
    if (!game.PartyMember(r.selected)) r.selected = 0;
    return true;
  }
  if (key == '0') {
    PrintLine("0");
    PartyList(game, false);
    Print("Which? ");
    uint8_t n = 0;
    if (!InputByte(&n)) return EndOptions(args);
    r.selected = game.PartyMember(n) ? n : 0;
    return true;
  }
  if (key >= 32 && key <= 126) {
    const char word[2] = {char(key), 0};
    if (const uint16_t tag = r.engine.MatchKeyword(word)) {
      return JumpNumeric(r.engine, tag, "Party -SELECT") ? EndOptions(args) : GameFail(r.engine);
    }
  }
  return true;
}

// ---- the active character

bool SetAChar(PartyRun& r, ArgCursor& args, const std::string&) {
  // The member is made active without the checks that SetActiveChar applies.
  if (!HasParty(r.game) || !Selected(r)) return EndOptions(args);
  ActivateMember(r.game, r.selected);
  return true;
}

// SetActiveChar applies the normal checks for changing the active character. If it refuses, the
// command fails.
bool UISetAChar(PartyRun& r, ArgCursor& args, const std::string&) {
  if (!HasParty(r.game) || !Selected(r)) return EndOptions(args);
  if (!SetActiveChar(r.game, r.selected)) {
    return Fail(r.engine, "Party -UISETACHAR", "SetActiveChar failed for %d", r.selected);
  }
  return true;
}

// Reloads the active member's values, keeping the player's cell unless the party is split, as
// VisitMember does.
bool SetupAChar(PartyRun& r, ArgCursor&, const std::string&) {
  CGame& game = r.game;
  if (!game.pc) return true;
  const int x = game.playerX, y = game.playerY;
  TakeCurrent(game);
  if (!PartySplit(game)) game.playerX = x, game.playerY = y;
  ShowActiveMember(game);
  return true;
}

// Saves the current values back into the active member's record.
bool UpdateAChar(PartyRun& r, ArgCursor&, const std::string&) {
  if (r.game.pc) KeepCurrent(r.game);
  return true;
}

// Stores a position-and-ID reference, so TargetToAChar can detect a changed slot.
bool ACharToTarget(PartyRun& r, ArgCursor& args, const std::string&) {
  if (!HasParty(r.game)) return EndOptions(args);
  r.context.targetValue = MemberRef(r.game, r.game.party.active);
  return true;
}

// A stale or non-member target ends the options without changing the active member.
bool TargetToAChar(PartyRun& r, ArgCursor& args, const std::string&) {
  if (!HasParty(r.game)) return EndOptions(args);
  const int k = MemberOfRef(r.game, r.context.targetValue);
  if (!k) return EndOptions(args);
  ActivateMember(r.game, k);
  return true;
}

// CreatureValue then holds a party-member reference, not a creature.
bool SetCreature(PartyRun& r, ArgCursor& args, const std::string&) {
  if (!Selected(r)) return EndOptions(args);
  r.context.creatureValue = MemberRef(r.game, r.selected);
  return true;
}

// With a party present, the active record must exist.
bool PName(PartyRun& r, ArgCursor& args, const std::string&) {
  if (!HasParty(r.game)) return EndOptions(args);
  PrintLine("%s:", MemberName(*r.game.pc).c_str());
  return true;
}

// The amount becomes the number of present members, for use by -QMULT and other amount users.
bool SetAmount(PartyRun& r, ArgCursor& args, const std::string&) {
  if (!HasParty(r.game)) return EndOptions(args);
  r.context.amountValue = CountPresent(r.game);
  return true;
}

// Copies the creature's definition IDs into a member. Position 0 means the selected member.
bool CToPC(PartyRun& r, ArgCursor& args, const std::string&) {
  int32_t creature = 0, pos = 0;
  if (!args.NextInt(&creature, "-CTOPC") || !args.NextInt(&pos, "-CTOPC")) return GameFail(r.engine);
  if (!HasParty(r.game)) return Fail(r.engine, "Party -CTOPC", "No party");
  const CreatureObject* c = CreatureArg(r, creature);
  if (!c) return Fail(r.engine, "Party -CTOPC", "Could not get creature: %d", creature);
  PCRecord* m = pos == 0 ? Selected(r) : r.game.PartyMember(pos);
  if (!m) return Fail(r.engine, "Party -CTOPC", "Could not get party member: %d", pos);
  m->creatureDef = c->defId;
  m->npcDef = c->npcDefId;
  return true;
}

// ---- deaths

bool SetCheckDeath(PartyRun& r, ArgCursor&, const std::string&) {
  // Only sets the flag. The death checks it asks for are carried out elsewhere.
  r.game.party.flags |= PartyFlagCheckDeath;
  return true;
}

// Applies only to a selected member with 0 or fewer hit points. It marks the member gone and
// clears the delay, immobility, sleep and poison values.
bool SetupCharDeath(PartyRun& r, ArgCursor& args, const std::string&) {
  PCRecord* m = Selected(r);
  if (!m || m->body.hp > 0) return EndOptions(args);
  m->body.hp = 0;
  m->gone = true;
  m->delayTurns = 0;
  m->body.attackImmobile = m->body.moveImmobile = 0;
  m->body.sleepEffect = m->body.poisonEffect = 0;
  m->asleepMark = false;
  return true;
}

// Prints nothing, and ends the options, unless the selected member is at or below 0 hit points.
bool CharDeathMessage(PartyRun& r, ArgCursor& args, const std::string&) {
  const PCRecord* m = Selected(r);
  if (!m || m->body.hp > 0) return EndOptions(args);
  PrintLine("%s is dead!", MemberName(*m).c_str());
  return true;
}

// ---- splitting and placing

bool Split(PartyRun& r, ArgCursor& args, const std::string&) {
  // N, E, S, W and H give directions 0 to 4, judged by the first letter. BORDER uses the world's
  // border direction, with values above 3 becoming 4. Any result of SplitParty other than 1 fails.
  const ScriptArg* d = args.Next("-SPLIT");
  if (!d) return GameFail(r.engine);
  CGame& game = r.game;
  if (!HasParty(game)) return EndOptions(args);
  int dir = -1;
  const std::string& w = d->text;
  if (w == "BORDER") dir = game.world.borderDir <= 3 ? game.world.borderDir : 4;
  else if (!w.empty() && std::strchr("NESWH", w[0]))
    dir = w[0] == 'N' ? 0 : w[0] == 'E' ? 1 : w[0] == 'S' ? 2 : w[0] == 'W' ? 3 : 4;
  if (dir < 0) return Fail(r.engine, "Party -SPLIT", "Error in split");
  if (SplitParty(game, dir) != 1) return Fail(r.engine, "Party -SPLIT", "Could not split party");
  game.redrawPending = true;
  return true;
}

// The word is parsed with the permission table and stored as the map's split setting.
bool SetSplit(PartyRun& r, ArgCursor& args, const std::string&) {
  const ScriptArg* w = args.Next("-SETSPLIT");
  if (!w) return GameFail(r.engine);
  r.game.mapData.partySplit = uint8_t(ParseWord(WordTable::Permission, w->text));
  return true;
}

// Ends player turns while the party is split and the player may act, at most once per party slot.
// It stops when the active position does not increase. For example, with a party of 3, turns go
// from 1 to 2 to 3, then back to 1 and stop.
bool SplitEndTurns(PartyRun& r, ArgCursor&, const std::string&) {
  CGame& game = r.game;
  for (int guard = 0; guard < game.party.size && PartySplit(game) && game.playerMayAct; ++guard) {
    const int before = game.party.active;
    if (!EndPlayerTurnPM(game)) return Fail(r.engine, "Party -SPLITENDTURNS", "Error in EndPlayerTurnPM");
    PrintLine("(TURN ENDS)");
    if (game.party.active <= before) break;  // the rotation wrapped
  }
  return true;
}

// Sets the first position that -MOVEBYDEF uses. MoveByDef reads it when it runs, so this option
// must come first on the line.
bool StartChar(PartyRun& r, ArgCursor& args, const std::string&) {
  int32_t n = 0;
  if (!args.NextInt(&n, "-STARTCHAR")) return GameFail(r.engine);
  if (!HasParty(r.game)) return EndOptions(args);
  r.startChar = n;
  return true;
}

// The Def line holds x,y pairs. Each pair goes to the next member found from -STARTCHAR, and the
// loop stops when positions run out or the search wraps. For example, pairs (5,6) and (7,8) with
// start 2 move member 2 and then the next member found after it. An off-map pair fails the
// command.
bool MoveByDef(PartyRun& r, ArgCursor& args, const std::string&) {
  const ScriptArg* tag = args.Next("-MOVEBYDEF");
  if (!tag) return GameFail(r.engine);
  CGame& game = r.game;
  if (!HasParty(game)) return EndOptions(args);
  const ScriptLine* def = r.engine.FindLine(uint16_t(tag->number));
  if (!def || def->command != cmd::Def) return Fail(r.engine, "Party -MOVEBYDEF", "Invalid DEF tag %d", tag->number);
  const int n = def->ArgCount();
  if (n < 2 || n % 2 != 0) return Fail(r.engine, "Party -MOVEBYDEF", "Low or uneven number of args: %d", n);
  int from = r.startChar;
  for (int i = 0; i + 1 < n && from <= game.party.size; i += 2) {
    int k = 0;
    bool wrapped = false;
    if (!GetPartyMember(game, from, &k, &wrapped)) return Fail(r.engine, "Party -MOVEBYDEF", "Get party member failed");
    if (wrapped) break;  // the characters ran out
    const int x = def->args[size_t(i)].number, y = def->args[size_t(i + 1)].number;
    if (!OnMap(game, x, y)) return Fail(r.engine, "Party -MOVEBYDEF", "Invalid position %d %d", x, y);
    PlaceMember(game, k, x, y);
    from = k + 1;
  }
  ShowPlacement(game);
  return true;
}

// "P<n>" names a member from position n. Otherwise the argument and the next one are a cell. The
// selected member moves there, and the member found there, or the named one, takes the selected
// member's old cell. An off-map cell does nothing.
bool SwapPos(PartyRun& r, ArgCursor& args, const std::string&) {
  const ScriptArg* first = args.Next("-SWAPPOS");
  if (!first) return GameFail(r.engine);
  const bool byMember = !first->text.empty() && first->text[0] == 'P';
  int32_t y = 0;
  if (!byMember && !args.NextInt(&y, "-SWAPPOS")) return GameFail(r.engine);
  CGame& game = r.game;
  if (!HasParty(game) || !Selected(r)) return EndOptions(args);
  int sx = 0, sy = 0, tx = 0, ty = 0;
  CellOf(game, r.selected, &sx, &sy);
  int other = 0;
  if (byMember) {
    const int n = std::atoi(first->text.c_str() + 1);
    if (n < 1 || n > game.party.size || !GetPartyMember(game, n, &other, nullptr)) {
      return Fail(r.engine, "Party -SWAPPOS", "Could not get party member %d", n);
    }
    CellOf(game, other, &tx, &ty);
  } else {
    tx = first->number;
    ty = y;
    if (!OnMap(game, tx, ty)) return true;
    for (int k = 1; k <= game.party.size && !other; ++k) {
      const PCRecord* m = game.PartyMember(k);
      int mx = 0, my = 0;
      if (!m || k == r.selected || !MemberPresent(*m)) continue;
      CellOf(game, k, &mx, &my);
      if (mx == tx && my == ty) other = k;
    }
  }
  if (other) PlaceMember(game, other, sx, sy);
  PlaceMember(game, r.selected, tx, ty);
  ShowPlacement(game);
  return true;
}

// Each option word maps to its handler. Several of them read or set the selection that earlier
// options on the line made.
const OptionRow<PartyRun> partyOptions[] = {
    {"-MOVEBYDEF", MoveByDef},     {"-STARTCHAR", StartChar},         {"-ADDPC", AddPC},
    {"-CTOPC", CToPC},             {"-CHECKSAVESPC", CheckSavesPC},   {"-CHECK", Check},
    {"-CHECKSPLIT", CheckSplit},   {"-CHECKID", CheckId},             {"-CHECKPC", CheckPC},
    {"-CHECKISACHAR", CheckIsAChar}, {"-CHECKPCDEAD", CheckPCDead},   {"-PNAME", PName},
    {"-SETAMOUNT", SetAmount},     {"-SETUPACHAR", SetupAChar},       {"-UPDATEACHAR", UpdateAChar},
    {"-GETPPC", GetPPC},           {"-GETTARGETPOSPC", GetTargetPosPC}, {"-GETCLASSPC", GetClassPC},
    {"-SETACHAR", SetAChar},       {"-GETACHAR", GetAChar},           {"-GETOACHAR", GetOAChar},
    {"-ACHARTOTARGET", ACharToTarget}, {"-TARGETTOACHAR", TargetToAChar}, {"-SETCREATURE", SetCreature},
    {"-SELECT", Select},           {"-UISETACHAR", UISetAChar},       {"-SETCHECKDEATH", SetCheckDeath},
    {"-SETUPCHARDEATH", SetupCharDeath}, {"-CHARDEATHMESSAGE", CharDeathMessage}, {"-SPLIT", Split},
    {"-SETSPLIT", SetSplit},       {"-CHECKITEM", CheckItem},         {"-SPLITENDTURNS", SplitEndTurns},
    {"-SWAPPOS", SwapPos},
};
}  // namespace

bool PartyCommandScript(ScriptContext& context, ScriptEngine& engine, ScriptLine& line) {
  ArgCursor args(line, "Party");
  // A fresh PartyRun is made for each line, so the selection and -STARTCHAR never carry over to
  // the next Party line.
  PartyRun r{ScriptGame(context), context, engine};
  return ReadOptions(args, r, partyOptions);
}
