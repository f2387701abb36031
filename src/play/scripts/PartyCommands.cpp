// The party family of script commands: Move, Pass, Win and Party.
#include <cstdio>
#include <string>

#include "platform/Files.h"
#include "platform/Frame.h"
#include "play/Game.h"
#include "play/TurnCycle.h"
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
bool Inc(ScriptEngine& engine) {
  engine.resultState = StateInc;
  return true;
}

bool MoveCommand(ScriptContext& context, ScriptEngine& engine, ScriptLine& line) {
  CGame& game = ScriptGame(context);
  ArgCursor args(line, "Move");
  const ScriptArg* dir = args.Next();
  if (!dir) return GameFail(engine);
  int dx = 0, dy = 0;
  const char c = dir->text.empty() ? 0 : dir->text[0];
  if (dir->text == "BACK") {
    static const int back[4][2] = {{0, 1}, {-1, 0}, {0, -1}, {1, 0}};
    if (game.howArrived < 1 || game.howArrived > 4) return Inc(engine);
    dx = back[game.howArrived - 1][0];
    dy = back[game.howArrived - 1][1];
  } else if (c == 'N') dy = -1;
  else if (c == 'E') dx = 1;
  else if (c == 'S') dy = 1;
  else if (c == 'W') dx = -1;
  else {
    PrintLine("SCRIPT ERROR (Move): Invalid direction %s", dir->text.c_str());
    return GameFail(engine);
  }
  bool simple = false, noTrig = false;
  while (const ScriptArg* o = args.Next()) {
    if (o->text == "-SIMPLE") simple = true;
    else if (o->text == "-NOTRIG") noTrig = true;
    else {
      PrintLine("SCRIPT ERROR (Move): Invalid option: %s", o->text.c_str());
      return GameFail(engine);
    }
  }
  const int tx = game.playerX + dx, ty = game.playerY + dy;
  if (simple) {
    if (!game.map || tx < 0 || ty < 0 || tx >= game.map->Width() || ty >= game.map->Height()) return Inc(engine);
    if (CMapView* v = game.View(); v && !v->Move(tx, ty, game.facing)) {
      PrintLine("SCRIPT ERROR (Move): Could not move to %d %d", tx, ty);
      return GameFail(engine);
    }
    game.playerX = tx;
    game.playerY = ty;
    game.howArrived = uint8_t((dy < 0 ? 0 : dx > 0 ? 1 : dy > 0 ? 2 : 3) + 1);
    game.redrawPending = true;
  } else {
    const int r = game.MovePlayer(dx, dy);
    if (r == 0) {
      PrintLine("SCRIPT ERROR (Move): Could not move to %d %d", tx, ty);
      return GameFail(engine);
    }
    if (r == 3) return Inc(engine);
  }
  if (game.pc) {
    game.pc->body.x = int16_t(game.playerX);
    game.pc->body.y = int16_t(game.playerY);
    game.pc->body.facing = uint8_t(game.facing);
  }
  MembersToPlayer(game);
  if (!noTrig) context.triggerRecheck = true;
  return true;
}

bool PassCommand(ScriptContext& context, ScriptEngine& engine, ScriptLine& line) {
  CGame& game = ScriptGame(context);
  int32_t turns = 1;
  if (!line.args.empty()) turns = line.args[0].number;
  if (turns < 1 || turns > 31) {
    PrintLine("SCRIPT ERROR (Pass): Argument out of range (%d)", turns);
    return GameFail(engine);
  }
  for (int i = 0; i < turns; ++i) {
    TurnStep(game);
    if (!game.playerMayAct || i + 1 == turns) break;
    ASleep(250);
    if (QuitRequested()) break;
  }
  return true;
}

bool WinCommand(ScriptContext& context, ScriptEngine&, ScriptLine&) {
  ScriptGame(context).world.won = 1;
  return true;
}

// ---- Party

struct PartyRun {
  CGame& game;
  ScriptContext& context;
  ScriptEngine& engine;
  ArgCursor args;
  int selected = 0;   // the selected character's position (0 none)
  int startChar = 1;  // -STARTCHAR
  bool jumped = false;
  const char* Name() const { return "Party"; }
};

// "!" before a tag inverts the test; "STOP" ends the command.
enum class TagResult { Go, Stop, Fail };
TagResult TagTest(PartyRun& r, const ScriptArg& tag, bool truth) {
  std::string text = tag.text;
  bool invert = !text.empty() && text[0] == '!';
  if (invert) text.erase(0, 1);
  if (truth == invert) return TagResult::Go;
  if (text == "STOP") return TagResult::Stop;
  ScriptArg t(text);
  if (!JumpText(r.engine, t, "Party")) return TagResult::Fail;
  return TagResult::Go;
}

PCRecord* Selected(PartyRun& r) { return r.game.PartyMember(r.selected); }

// The character of `source` ("SAVED" or a file of the scenario) and its id.
std::unique_ptr<PCRecord> LoadJoining(PartyRun& r, const std::string& source, int id, bool* failSilently) {
  CGame& game = r.game;
  if (source == "SAVED") {
    const ObjectRef& ref = r.context.creatureValue;
    CreatureObject* c = ref.Is(ScriptObjectKind::Creature) && ref.key1 == game.mapNumber && game.creatures
                            ? game.creatures->Get(int(ref.key2))
                            : nullptr;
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

bool AddPC(PartyRun& r, bool* ended) {
  const ScriptArg* source = r.args.Next("-ADDPC");
  const ScriptArg* idArg = source ? r.args.Next("-ADDPC") : nullptr;
  if (!idArg) return false;
  CGame& game = r.game;
  if (!HasParty(game) && !CreateParty(game)) {
    PrintLine("SCRIPT ERROR (Party -ADDPC): Could not create party");
    return false;
  }
  const int id = idArg->number;
  if (id == 0) {
    PrintLine("SCRIPT ERROR (Party -ADDPC): An ID is required");
    return false;
  }
  bool silent = false;
  std::unique_ptr<PCRecord> rec = LoadJoining(r, source->text, id, &silent);
  if (!rec) {
    if (!silent) PrintLine("SCRIPT ERROR (Party -ADDPC): Failed to load %s", source->text.c_str());
    return false;
  }
  rec->recordId = uint16_t(id);
  if (source->text == "SAVED") {
    // The creature it stood in for leaves the map.
    const ObjectRef& ref = r.context.creatureValue;
    game.RemoveObject(KindCreature, uint16_t(ref.key2), true);
  }
  const int k = AddPartyMember(game, std::move(rec));
  if (!k) {
    PrintLine("PARTY SYSTEM: Failed to add new character.  If you have reached this scenario's party maximum (%d), "
              "you may be able to remove a character and try again.",
              game.partySize);
    r.engine.resultState = StateInc;
    *ended = true;
    return true;
  }
  r.selected = k;
  UpdateMemberTiles(game);
  DrawPartyDisplay(game);
  RequestPartyDisplay(game);
  return true;
}

bool PartyCommandScript(ScriptContext& context, ScriptEngine& engine, ScriptLine& line) {
  PartyRun r{ScriptGame(context), context, engine, ArgCursor(line, "Party")};
  CGame& game = r.game;
  while (const ScriptArg* opt = r.args.Next()) {
    const std::string& o = opt->text;
    const bool party = HasParty(game);
    bool ended = false;
    if (o == "-ADDPC") {
      if (!AddPC(r, &ended)) return GameFail(engine);
    } else if (o == "-CHECK" || o == "-CHECKSPLIT" || o == "-CHECKPC") {
      const ScriptArg* tag = r.args.Next(o.c_str());
      if (!tag) return GameFail(engine);
      const bool truth = o == "-CHECK" ? party : o == "-CHECKSPLIT" ? PartySplit(game) : r.selected != 0;
      const TagResult t = TagTest(r, *tag, truth);
      if (t == TagResult::Fail) return GameFail(engine);
      if (t == TagResult::Stop) return true;
    } else if (o == "-CHECKID") {
      int32_t id = 0;
      const ScriptArg* tag = r.args.NextInt(&id, "-CHECKID") ? r.args.Next("-CHECKID") : nullptr;
      if (!tag) return GameFail(engine);
      bool found = false;
      for (int k = 1; k <= game.partySize; ++k)
        if (const PCRecord* m = game.PartyMember(k); m && m->recordId == id) found = true;
      if (found && !JumpText(engine, *tag, "Party")) return GameFail(engine);
    } else if (o == "-CHECKISACHAR" || o == "-CHECKPCDEAD") {
      const ScriptArg* tag = r.args.Next(o.c_str());
      if (!tag) return GameFail(engine);
      const PCRecord* m = Selected(r);
      const bool truth = o == "-CHECKISACHAR" ? (m && r.selected == game.activeMember) : (m && m->body.hp < 1);
      if (truth && !JumpText(engine, *tag, "Party")) return GameFail(engine);
    } else if (o == "-PNAME") {
      if (!party) return true;
      PrintLine("%s:", MemberName(*game.pc).c_str());
    } else if (o == "-SETAMOUNT") {
      if (!party) return true;
      context.amountValue = CountPresent(game);
    } else if (o == "-GETACHAR") {
      r.selected = party ? game.activeMember : 0;
    } else if (o == "-GETPPC" || o == "-GETCLASSPC") {
      int32_t cls = 0;
      if (o == "-GETCLASSPC" && !r.args.NextInt(&cls, "-GETCLASSPC")) return GameFail(engine);
      if (!party) return true;
      r.selected = 0;
      int best = -1;
      bool bestMain = false;
      for (int k = 1; k <= game.partySize; ++k) {
        const PCRecord* m = game.PartyMember(k);
        if (!m) continue;
        if (o == "-GETCLASSPC") {
          if (m->cls == cls) {
            r.selected = k;
            break;
          }
          continue;
        }
        const bool main = m->recordId == 0;
        if ((main && !bestMain) || (main == bestMain && m->level > best)) {
          r.selected = k, best = m->level, bestMain = main;
        }
      }
    } else if (o == "-GETTARGETPOSPC") {
      if (!party) return true;
      r.selected = 0;
      // The register position names a cell; the game keeps it as the
      // context's number pair when one was set.
      for (int k = 1; k <= game.partySize; ++k)
        if (const PCRecord* m = game.PartyMember(k);
            m && MemberPresent(*m) && m->body.x == context.positionX && m->body.y == context.positionY)
          r.selected = k;
    } else if (o == "-SETACHAR") {
      if (!party || !Selected(r)) return true;
      if (PartySplit(game)) HandOverTurn(game, r.selected);
      else MakeActive(game, r.selected, true);
      ShowActiveMember(game);
    } else if (o == "-UISETACHAR") {
      if (!party || !Selected(r)) return true;
      if (!SetActiveChar(game, r.selected)) {
        PrintLine("SCRIPT ERROR (Party -UISETACHAR): SetActiveChar failed for %d", r.selected);
        return GameFail(engine);
      }
    } else if (o == "-SETCHECKDEATH") {
      game.party.flags |= PartyFlagCheckDeath;
    } else if (o == "-SETUPCHARDEATH" || o == "-CHARDEATHMESSAGE") {
      PCRecord* m = Selected(r);
      if (!m || m->body.hp > 0) return true;
      if (o == "-CHARDEATHMESSAGE") {
        PrintLine("%s is dead!", MemberName(*m).c_str());
      } else {
        m->body.hp = 0;
        m->gone = true;
        m->delayTurns = 0;
        m->body.attackImmobile = m->body.moveImmobile = 0;
        m->body.sleepEffect = m->body.poisonEffect = 0;
        m->asleepMark = false;
      }
    } else if (o == "-SPLIT") {
      const ScriptArg* d = r.args.Next("-SPLIT");
      if (!d) return GameFail(engine);
      if (!party) return true;
      int dir = -1;
      const std::string& w = d->text;
      if (w == "BORDER") dir = game.world.borderDir <= 3 ? game.world.borderDir : 4;
      else if (!w.empty() && (w[0] == 'N' || w[0] == 'E' || w[0] == 'S' || w[0] == 'W' || w[0] == 'H'))
        dir = w[0] == 'N' ? 0 : w[0] == 'E' ? 1 : w[0] == 'S' ? 2 : w[0] == 'W' ? 3 : 4;
      if (dir < 0) {
        PrintLine("SCRIPT ERROR (Party -SPLIT): Error in split");
        return GameFail(engine);
      }
      const int s = SplitParty(game, dir);
      if (s != 1) {
        PrintLine("SCRIPT ERROR (Party -SPLIT): Could not split party");
        return GameFail(engine);
      }
      game.redrawPending = true;
    } else if (o == "-SETSPLIT") {
      const ScriptArg* w = r.args.Next("-SETSPLIT");
      if (!w) return GameFail(engine);
      game.mapData.partySplit = uint8_t(ParseWord(WordTable::Permission, w->text));
    } else if (o == "-SETCREATURE") {
      if (!Selected(r)) return true;
      ObjectRef ref;
      ref.kind = ScriptObjectKind::PartyMember;
      ref.key1 = uint64_t(r.selected);
      ref.key2 = Selected(r)->recordId;
      context.creatureValue = ref;
    } else {
      PrintLine("SCRIPT ERROR (Party): Invalid option: %s", o.c_str());
      return GameFail(engine);
    }
    if (ended) return true;
  }
  return true;
}

const GameCommandRow Rows[] = {
    {cmd::Move, MoveCommand},
    {cmd::Pass, PassCommand},
    {cmd::Win, WinCommand},
    {cmd::Party, PartyCommandScript},
};
}  // namespace

std::span<const GameCommandRow> PartyCommandRows() { return Rows; }
