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
#include "play/party/Party.h"
#include "play/party/SplitTurns.h"
#include "play/scripts/PlayCommands.h"
#include "scenario/Keywords.h"
#include "scripting/ScriptArgs.h"
#include "scripting/ScriptCommands.h"
#include "scripting/ScriptContext.h"
#include "text/Output.h"
#include "world/WorldPaths.h"

namespace {
struct PartyRun {
  CGame& game;
  ScriptContext& context;
  ScriptEngine& engine;
  ArgCursor args;
  int selected = 0;   // the selected character's position (0 none)
  int startChar = 1;  // -STARTCHAR
};

// What an option did: go on with the next option, end the command (a
// success), or fail the run (after the message).
enum class Opt { Go, End, Fail };

// "!" before a tag inverts the test; "STOP" ends the command.
Opt TagTest(PartyRun& r, const ScriptArg& tag, bool truth) {
  std::string text = tag.text;
  const bool invert = !text.empty() && text[0] == '!';
  if (invert) text.erase(0, 1);
  if (truth == invert) return Opt::Go;
  if (text == "STOP") return Opt::End;
  ScriptArg t(text);
  return JumpText(r.engine, t, "Party") ? Opt::Go : Opt::Fail;
}

PCRecord* Selected(PartyRun& r) { return r.game.PartyMember(r.selected); }

// A creature by list ID, 0 for the one in CreatureValue; null when none.
CreatureObject* CreatureArg(PartyRun& r, int id) {
  CGame& game = r.game;
  if (!game.creatures) return nullptr;
  if (id != 0) return game.creatures->Get(id);
  const ObjectRef& ref = r.context.creatureValue;
  if (!ref.Is(ScriptObjectKind::Creature) || ref.key1 != game.mapNumber || ref.key2 > 0xFFFF) return nullptr;
  return game.creatures->Get(int(ref.key2));
}

// The member a reference names (its position and record ID); 0 none.
int MemberOfRef(const CGame& game, const ObjectRef& ref) {
  if (!ref.Is(ScriptObjectKind::PartyMember) || ref.key1 < 1 || ref.key1 > 255) return 0;
  const PCRecord* m = game.PartyMember(int(ref.key1));
  return m && !m->gone && m->recordId == ref.key2 ? int(ref.key1) : 0;
}

ObjectRef MemberRef(const CGame& game, int k) {
  ObjectRef ref;
  ref.kind = ScriptObjectKind::PartyMember;
  ref.key1 = uint64_t(k);
  ref.key2 = game.PartyMember(k) ? game.PartyMember(k)->recordId : 0;
  return ref;
}

// Makes member k the active one without the checks of the P command.
void ActivateMember(CGame& game, int k) {
  if (k == game.activeMember) return;
  if (PartySplit(game)) HandOverTurn(game, k);
  else MakeActive(game, k, true);
  ShowActiveMember(game);
}

// A member's cell: the player's for the active member.
void CellOf(const CGame& game, int k, int* x, int* y) {
  const PCRecord* m = game.PartyMember(k);
  *x = k == game.activeMember ? game.playerX : m->body.x;
  *y = k == game.activeMember ? game.playerY : m->body.y;
}

void PlaceMember(CGame& game, int k, int x, int y) {
  PCRecord* m = game.PartyMember(k);
  m->body.x = int16_t(x);
  m->body.y = int16_t(y);
  if (k == game.activeMember) {
    game.playerX = x;
    game.playerY = y;
  }
}

bool OnMap(const CGame& game, int x, int y) {
  return game.map && x >= 0 && y >= 0 && x < game.map->Width() && y < game.map->Height();
}

// After members were placed: the view and the members' tiles follow.
void ShowPlacement(CGame& game) {
  MoveViewToPlayer(game, "ERROR (Party): Could not move display to %d %d");
  UpdateMemberTiles(game);
  game.redrawPending = true;
}

// ---- the character kept in a creature, or loaded from a file

std::unique_ptr<PCRecord> LoadJoining(PartyRun& r, const std::string& source, int id, bool* failSilently) {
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
    return game.MakePCFromFile(path, true);
  }
  if (!IsConfinedName(source)) return nullptr;
  const std::string path = ScenarioDirName(game.scenarioNumber) + "\\" + source;
  if (!AFileExists(path)) return nullptr;
  return game.MakePCFromFile(path, true);
}

Opt AddPC(PartyRun& r) {
  const ScriptArg* source = r.args.Next("-ADDPC");
  const ScriptArg* idArg = source ? r.args.Next("-ADDPC") : nullptr;
  if (!idArg) return Opt::Fail;
  CGame& game = r.game;
  if (!HasParty(game) && !CreateParty(game)) {
    PrintLine("SCRIPT ERROR (Party -ADDPC): Could not create party");
    return Opt::Fail;
  }
  const int id = idArg->number;
  if (id == 0) {
    PrintLine("SCRIPT ERROR (Party -ADDPC): An ID is required");
    return Opt::Fail;
  }
  bool silent = false;
  std::unique_ptr<PCRecord> rec = LoadJoining(r, source->text, id, &silent);
  if (!rec) {
    if (!silent) PrintLine("SCRIPT ERROR (Party -ADDPC): Failed to load %s", source->text.c_str());
    return Opt::Fail;
  }
  rec->recordId = uint16_t(id);
  if (source->text == "SAVED") {
    // The creature it stood in for leaves the map.
    if (CreatureObject* c = CreatureArg(r, 0)) game.RemoveObject(KindCreature, c->id, true);
  }
  const int k = AddPartyMember(game, std::move(rec));
  if (!k) {
    PrintLine("PARTY SYSTEM: Failed to add new character.  If you have reached this scenario's party maximum (%d), "
              "you may be able to remove a character and try again.",
              game.partySize);
    r.engine.resultState = StateInc;
    return Opt::End;
  }
  r.selected = k;
  UpdateMemberTiles(game);
  DrawPartyDisplay(game);
  RequestPartyDisplay(game);
  return Opt::Go;
}

// ---- tests

Opt CheckTag(PartyRun& r, const char* option, bool (*truth)(PartyRun&)) {
  const ScriptArg* tag = r.args.Next(option);
  if (!tag) return Opt::Fail;
  return TagTest(r, *tag, truth(r));
}

Opt Check(PartyRun& r) {
  return CheckTag(r, "-CHECK", [](PartyRun& x) { return HasParty(x.game); });
}
Opt CheckSplit(PartyRun& r) {
  return CheckTag(r, "-CHECKSPLIT", [](PartyRun& x) { return PartySplit(x.game); });
}
Opt CheckPC(PartyRun& r) {
  return CheckTag(r, "-CHECKPC", [](PartyRun& x) { return x.selected != 0; });
}

Opt CheckId(PartyRun& r) {
  int32_t id = 0;
  const ScriptArg* tag = r.args.NextInt(&id, "-CHECKID") ? r.args.Next("-CHECKID") : nullptr;
  if (!tag) return Opt::Fail;
  bool found = false;
  for (int k = 1; k <= r.game.partySize; ++k)
    if (const PCRecord* m = r.game.PartyMember(k); m && m->recordId == id) found = true;
  return found && !JumpText(r.engine, *tag, "Party") ? Opt::Fail : Opt::Go;
}

Opt CheckSelected(PartyRun& r, const char* option, bool dead) {
  const ScriptArg* tag = r.args.Next(option);
  if (!tag) return Opt::Fail;
  const PCRecord* m = Selected(r);
  const bool truth = dead ? (m && m->body.hp < 1) : (m && r.selected == r.game.activeMember);
  return truth && !JumpText(r.engine, *tag, "Party") ? Opt::Fail : Opt::Go;
}
Opt CheckIsAChar(PartyRun& r) { return CheckSelected(r, "-CHECKISACHAR", false); }
Opt CheckPCDead(PartyRun& r) { return CheckSelected(r, "-CHECKPCDEAD", true); }

Opt CheckSavesPC(PartyRun& r) {
  int32_t id = 0;
  const ScriptArg* tag = r.args.NextInt(&id, "-CHECKSAVESPC") ? r.args.Next("-CHECKSAVESPC") : nullptr;
  if (!tag) return Opt::Fail;
  const CreatureObject* c = CreatureArg(r, id);
  if (!c) {
    PrintLine("SCRIPT ERROR (Party -CHECKSAVESPC): Could not get creature: %d", id);
    return Opt::Fail;
  }
  return (c->flags & CreatureSavesPC) && !JumpText(r.engine, *tag, "Party") ? Opt::Fail : Opt::Go;
}

Opt CheckItem(PartyRun& r) {
  int32_t item = 0, count = 0;
  const ScriptArg* tag = r.args.NextInt(&item, "-CHECKITEM") && r.args.NextInt(&count, "-CHECKITEM")
                             ? r.args.Next("-CHECKITEM")
                             : nullptr;
  if (!tag) return Opt::Fail;
  if (!HasParty(r.game)) return Opt::End;
  long long held = 0;
  for (int k = 1; k <= r.game.partySize; ++k)
    if (const PCRecord* m = r.game.PartyMember(k); m && !m->gone) held += m->inventory.Quantity(item);
  const Opt t = TagTest(r, *tag, held >= count);
  return t == Opt::End ? Opt::Go : t;
}

// ---- selecting

Opt GetPPC(PartyRun& r) {
  if (!HasParty(r.game)) return Opt::End;
  r.selected = 0;
  int best = -1;
  bool bestMain = false;
  for (int k = 1; k <= r.game.partySize; ++k) {
    const PCRecord* m = r.game.PartyMember(k);
    if (!m) continue;
    const bool main = m->recordId == 0;
    if ((main && !bestMain) || (main == bestMain && m->level > best)) r.selected = k, best = m->level, bestMain = main;
  }
  return Opt::Go;
}

Opt GetClassPC(PartyRun& r) {
  int32_t cls = 0;
  if (!r.args.NextInt(&cls, "-GETCLASSPC")) return Opt::Fail;
  if (!HasParty(r.game)) return Opt::End;
  r.selected = 0;
  for (int k = 1; k <= r.game.partySize && !r.selected; ++k)
    if (const PCRecord* m = r.game.PartyMember(k); m && m->cls == cls) r.selected = k;
  return Opt::Go;
}

Opt GetTargetPosPC(PartyRun& r) {
  if (!HasParty(r.game)) return Opt::End;
  r.selected = 0;
  for (int k = 1; k <= r.game.partySize; ++k) {
    const PCRecord* m = r.game.PartyMember(k);
    if (!m || !MemberPresent(*m)) continue;
    int x = 0, y = 0;
    CellOf(r.game, k, &x, &y);
    if (x == r.context.positionX && y == r.context.positionY) r.selected = k;
  }
  return Opt::Go;
}

Opt GetAChar(PartyRun& r) {
  r.selected = HasParty(r.game) ? r.game.activeMember : 0;
  return Opt::Go;
}

Opt GetOAChar(PartyRun& r) {
  if (!HasParty(r.game)) return Opt::End;
  int k = 0;
  const int from = r.game.party.activeBeforeSplit;
  r.selected = from >= 1 && from <= r.game.partySize && GetPartyMember(r.game, from, &k, nullptr) ? k : 0;
  return Opt::Go;
}

Opt Select(PartyRun& r) {
  CGame& game = r.game;
  if (!HasParty(game)) return Opt::End;
  const int key = GetKey();
  if ((key >= '1' && key <= '9') || (key >= 'A' && key <= 'F')) {
    r.selected = key <= '9' ? key - '0' : key - 'A' + 10;
    PrintLine("%d", r.selected);
    if (!game.PartyMember(r.selected)) r.selected = 0;
    return Opt::Go;
  }
  if (key == '0') {
    PrintLine("0");
    PartyList(game, false);
    Print("Which? ");
    uint8_t n = 0;
    if (!InputByte(&n)) return Opt::End;
    r.selected = game.PartyMember(n) ? n : 0;
    return Opt::Go;
  }
  if (key >= 32 && key <= 126) {
    const char word[2] = {char(key), 0};
    if (const uint16_t tag = r.engine.MatchKeyword(word)) {
      return JumpNumeric(r.engine, tag, "Party -SELECT") ? Opt::End : Opt::Fail;
    }
  }
  return Opt::Go;
}

// ---- the active character

Opt SetAChar(PartyRun& r) {
  if (!HasParty(r.game) || !Selected(r)) return Opt::End;
  ActivateMember(r.game, r.selected);
  return Opt::Go;
}

Opt UISetAChar(PartyRun& r) {
  if (!HasParty(r.game) || !Selected(r)) return Opt::End;
  if (!SetActiveChar(r.game, r.selected)) {
    PrintLine("SCRIPT ERROR (Party -UISETACHAR): SetActiveChar failed for %d", r.selected);
    return Opt::Fail;
  }
  return Opt::Go;
}

Opt SetupAChar(PartyRun& r) {
  CGame& game = r.game;
  if (!game.pc) return Opt::Go;
  const int x = game.playerX, y = game.playerY;
  TakeCurrent(game);
  if (!PartySplit(game)) game.playerX = x, game.playerY = y;
  ShowActiveMember(game);
  return Opt::Go;
}

Opt UpdateAChar(PartyRun& r) {
  if (r.game.pc) KeepCurrent(r.game);
  return Opt::Go;
}

Opt ACharToTarget(PartyRun& r) {
  if (!HasParty(r.game)) return Opt::End;
  r.context.targetValue = MemberRef(r.game, r.game.activeMember);
  return Opt::Go;
}

Opt TargetToAChar(PartyRun& r) {
  if (!HasParty(r.game)) return Opt::End;
  const int k = MemberOfRef(r.game, r.context.targetValue);
  if (!k) return Opt::End;
  ActivateMember(r.game, k);
  return Opt::Go;
}

Opt SetCreature(PartyRun& r) {
  if (!Selected(r)) return Opt::End;
  r.context.creatureValue = MemberRef(r.game, r.selected);
  return Opt::Go;
}

Opt PName(PartyRun& r) {
  if (!HasParty(r.game)) return Opt::End;
  PrintLine("%s:", MemberName(*r.game.pc).c_str());
  return Opt::Go;
}

Opt SetAmount(PartyRun& r) {
  if (!HasParty(r.game)) return Opt::End;
  r.context.amountValue = CountPresent(r.game);
  return Opt::Go;
}

Opt CToPC(PartyRun& r) {
  int32_t creature = 0, pos = 0;
  if (!r.args.NextInt(&creature, "-CTOPC") || !r.args.NextInt(&pos, "-CTOPC")) return Opt::Fail;
  if (!HasParty(r.game)) {
    PrintLine("SCRIPT ERROR (Party -CTOPC): No party");
    return Opt::Fail;
  }
  const CreatureObject* c = CreatureArg(r, creature);
  if (!c) {
    PrintLine("SCRIPT ERROR (Party -CTOPC): Could not get creature: %d", creature);
    return Opt::Fail;
  }
  PCRecord* m = pos == 0 ? Selected(r) : r.game.PartyMember(pos);
  if (!m) {
    PrintLine("SCRIPT ERROR (Party -CTOPC): Could not get party member: %d", pos);
    return Opt::Fail;
  }
  m->creatureDef = c->defId;
  m->npcDef = c->npcDefId;
  return Opt::Go;
}

// ---- deaths

Opt SetCheckDeath(PartyRun& r) {
  r.game.party.flags |= PartyFlagCheckDeath;
  return Opt::Go;
}

Opt SetupCharDeath(PartyRun& r) {
  PCRecord* m = Selected(r);
  if (!m || m->body.hp > 0) return Opt::End;
  m->body.hp = 0;
  m->gone = true;
  m->delayTurns = 0;
  m->body.attackImmobile = m->body.moveImmobile = 0;
  m->body.sleepEffect = m->body.poisonEffect = 0;
  m->asleepMark = false;
  return Opt::Go;
}

Opt CharDeathMessage(PartyRun& r) {
  const PCRecord* m = Selected(r);
  if (!m || m->body.hp > 0) return Opt::End;
  PrintLine("%s is dead!", MemberName(*m).c_str());
  return Opt::Go;
}

// ---- splitting and placing

Opt Split(PartyRun& r) {
  const ScriptArg* d = r.args.Next("-SPLIT");
  if (!d) return Opt::Fail;
  CGame& game = r.game;
  if (!HasParty(game)) return Opt::End;
  int dir = -1;
  const std::string& w = d->text;
  if (w == "BORDER") dir = game.world.borderDir <= 3 ? game.world.borderDir : 4;
  else if (!w.empty() && std::strchr("NESWH", w[0]))
    dir = w[0] == 'N' ? 0 : w[0] == 'E' ? 1 : w[0] == 'S' ? 2 : w[0] == 'W' ? 3 : 4;
  if (dir < 0) {
    PrintLine("SCRIPT ERROR (Party -SPLIT): Error in split");
    return Opt::Fail;
  }
  if (SplitParty(game, dir) != 1) {
    PrintLine("SCRIPT ERROR (Party -SPLIT): Could not split party");
    return Opt::Fail;
  }
  game.redrawPending = true;
  return Opt::Go;
}

Opt SetSplit(PartyRun& r) {
  const ScriptArg* w = r.args.Next("-SETSPLIT");
  if (!w) return Opt::Fail;
  r.game.mapData.partySplit = uint8_t(ParseWord(WordTable::Permission, w->text));
  return Opt::Go;
}

Opt SplitEndTurns(PartyRun& r) {
  CGame& game = r.game;
  for (int guard = 0; guard < game.partySize && PartySplit(game) && game.playerMayAct; ++guard) {
    const int before = game.activeMember;
    if (!EndPlayerTurnPM(game)) {
      PrintLine("SCRIPT ERROR (Party -SPLITENDTURNS): Error in EndPlayerTurnPM");
      return Opt::Fail;
    }
    PrintLine("(TURN ENDS)");
    if (game.activeMember <= before) break;  // the rotation wrapped
  }
  return Opt::Go;
}

Opt StartChar(PartyRun& r) {
  int32_t n = 0;
  if (!r.args.NextInt(&n, "-STARTCHAR")) return Opt::Fail;
  if (!HasParty(r.game)) return Opt::End;
  r.startChar = n;
  return Opt::Go;
}

Opt MoveByDef(PartyRun& r) {
  const ScriptArg* tag = r.args.Next("-MOVEBYDEF");
  if (!tag) return Opt::Fail;
  CGame& game = r.game;
  if (!HasParty(game)) return Opt::End;
  const ScriptLine* def = r.engine.FindLine(uint16_t(tag->number));
  if (!def || def->command != cmd::Def) {
    PrintLine("SCRIPT ERROR (Party -MOVEBYDEF): Invalid DEF tag %d", tag->number);
    return Opt::Fail;
  }
  const int n = def->ArgCount();
  if (n < 2 || n % 2 != 0) {
    PrintLine("SCRIPT ERROR (Party -MOVEBYDEF): Low or uneven number of args: %d", n);
    return Opt::Fail;
  }
  int from = r.startChar;
  for (int i = 0; i + 1 < n && from <= game.partySize; i += 2) {
    int k = 0;
    bool wrapped = false;
    if (!GetPartyMember(game, from, &k, &wrapped)) {
      PrintLine("SCRIPT ERROR (Party -MOVEBYDEF): Get party member failed");
      return Opt::Fail;
    }
    if (wrapped) break;  // the characters ran out
    const int x = def->args[size_t(i)].number, y = def->args[size_t(i + 1)].number;
    if (!OnMap(game, x, y)) {
      PrintLine("SCRIPT ERROR (Party -MOVEBYDEF): Invalid position %d %d", x, y);
      return Opt::Fail;
    }
    PlaceMember(game, k, x, y);
    from = k + 1;
  }
  ShowPlacement(game);
  return Opt::Go;
}

Opt SwapPos(PartyRun& r) {
  const ScriptArg* first = r.args.Next("-SWAPPOS");
  if (!first) return Opt::Fail;
  const bool byMember = !first->text.empty() && first->text[0] == 'P';
  int32_t y = 0;
  if (!byMember && !r.args.NextInt(&y, "-SWAPPOS")) return Opt::Fail;
  CGame& game = r.game;
  if (!HasParty(game) || !Selected(r)) return Opt::End;
  int sx = 0, sy = 0, tx = 0, ty = 0;
  CellOf(game, r.selected, &sx, &sy);
  int other = 0;
  if (byMember) {
    const int n = std::atoi(first->text.c_str() + 1);
    if (n < 1 || n > game.partySize || !GetPartyMember(game, n, &other, nullptr)) {
      PrintLine("SCRIPT ERROR (Party -SWAPPOS): Could not get party member %d", n);
      return Opt::Fail;
    }
    CellOf(game, other, &tx, &ty);
  } else {
    tx = first->number;
    ty = y;
    if (!OnMap(game, tx, ty)) return Opt::Go;
    for (int k = 1; k <= game.partySize && !other; ++k) {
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
  return Opt::Go;
}

struct OptionRow {
  const char* word;
  Opt (*run)(PartyRun&);
};

const OptionRow Options[] = {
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
  PartyRun r{ScriptGame(context), context, engine, ArgCursor(line, "Party")};
  while (const ScriptArg* opt = r.args.More() ? r.args.Next() : nullptr) {
    const OptionRow* row = nullptr;
    for (const OptionRow& o : Options)
      if (opt->text == o.word) row = &o;
    if (!row) return Fail(engine, "Party", "Invalid option: %s", opt->text.c_str());
    const Opt result = row->run(r);
    if (result == Opt::Fail) return GameFail(engine);
    if (result == Opt::End) return true;
  }
  return true;
}
