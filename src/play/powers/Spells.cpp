/*
 * Casting commands for the active character. MagicCommand readies a spell item by its number.
 * CastCommand uses the scenario's spell table when there is one: CastCSpell lists the known
 * spells, takes a choice, loads and caches the spell's script, runs it and then pays SP. Without a
 * table, CastSSpell casts the readied item's spell and spends a charge. KnownSpells prefers a kept
 * "SPELLS:" line of the member, read by ParseSpellsLine, over its class's list.
 */
#include "play/powers/Spells.h"

#include <cctype>
#include <cstdlib>
#include <memory>
#include <string>

#include "play/Combat.h"
#include "play/Effects.h"
#include "play/Game.h"
#include "play/objects/Objects.h"
#include "play/commands/Commands.h"
#include "play/StatusSidebar.h"
#include "play/items/CommandSupport.h"
#include "play/items/Equipment.h"
#include "play/items/Inventory.h"
#include "play/items/ItemCommands.h"
#include "scenario/Keywords.h"
#include "scenario/ScanText.h"
#include "scripting/ScriptList.h"
#include "scripting/ScriptLoader.h"
#include "text/Output.h"

namespace {

enum SpellKind { SpellLight = 1, SpellKill = 8, SpellScriptKind = 9 };

// The target cell of a spell that acts on a neighbouring cell: the cell
// ahead in first person, else the direction asked. False when cancelled
// (the refusal written).
bool SpellTarget(CGame& game, int& x, int& y) {
  int dx = 0, dy = 0;
  // In first-person view the cell ahead follows the low two bits of the facing: 0 is up (dy -1), 1
  // right, 2 down, 3 left.
  if (game.viewMode == 2) {
    static const int ox[4] = {0, 1, 0, -1}, oy[4] = {-1, 0, 1, 0};
    dx = ox[game.facing & 3];
    dy = oy[game.facing & 3];
  } else {
    Print("-");
    if (!AskDirection(game, false, dx, dy)) return false;
  }
  x = game.playerX + dx;
  y = game.playerY + dy;
  if (!game.map || !BringIntoMap(*game.map, &x, &y, false)) {
    PrintLine("%s", "");
    PrintLine("NOT HERE!");
    return false;
  }
  return true;
}

CommandResult CastSSpell(CGame& game) {
  PCRecord& m = *game.pc;
  Print("CAST-");
  if (!m.spell) return Refused("None");
  const ItemDef* def = ItemDefOf(game, m.spell);
  InvEntry* stack = m.inventory.Find(m.spell);
  Print("%s", def && def->name ? def->name->c_str() : "");
  // Refused when the readied item is unknown, not held, used up or has no spell.
  if (!def || !stack || stack->quantity <= 0 || !def->spell) {
    PrintLine("%s", "");
    return Refused("NO SPELL!");
  }
  const SpellDef& s = *def->spell;
  int x = game.playerX, y = game.playerY;
  // Only kinds 6 to 8 ask for a target cell; the others act on the party's own cell.
  if (s.kind >= 6 && s.kind <= 8 && !SpellTarget(game, x, y)) return CommandResult::NoTurn;
  PrintLine("%s", "");
  // Values 4 and 5 are the spell's effect and sound.
  if (s.value[3] || s.value[4]) ShowFX(game, s.value[3], s.value[4], x, y);
  switch (s.kind) {
    case SpellKill: {
      CreatureObject* n = CreatureAt(game, x, y);
      if (!n || !n->def) return Refused("NOTHING!");
      PrintLine("--HIT!!!");
      n->hp = 0;
      // The kill spends its charge here and returns before the shared charge at the end, so a cast
      // costs one charge.
      UseItemCharge(game, m, stack);
      RefreshItemCounts(game, def->id);
      if (KillRetreatCheck(game, CreatureFighter(n), nullptr) == 0) {
        PrintLine("Error (CastSSpell): Could not complete spell");
        return CommandResult::NoTurn;
      }
      return FinishItemAction(game);
    }
    case SpellScriptKind: {
      // Value 1 names the script; it runs like a script of the item.
      ItemScriptTarget target;
      target.inventory = true;
      target.id = stack->id;
      target.x = x;
      target.y = y;
      const int state = game.Scripts().RunItemScript(ScriptItemUse, s.value[0], target);
      // A script state of 1 stops the cast before any charge is spent.
      if (state == 1) {
        PrintLine("Error (CastSSpell): Could not complete spell");
        return CommandResult::NoTurn;
      }
      break;
    }
    default:
      // The other kinds (light, teleports, recall, terrain change, damage)
      // are not part of the game yet: the spell is spent without effect.
      PrintLine("NO EFFECT!");
      break;
  }
  // Looked up again because the script may have changed the inventory; a charge is used only when
  // pieces remain.
  if (InvEntry* left = m.inventory.Find(m.spell); left && left->quantity > 0) UseItemCharge(game, m, left);
  RefreshItemCounts(game, def->id);
  return FinishItemAction(game);
}

// Reads a count and then up to that many IDs, at most 4096, stopping at the first missing number;
// a negative or missing count gives none. Example: "SPELLS: 3 5 9 12 7" gives 5, 9 and 12.
std::vector<uint16_t> ParseSpellsLine(const std::string& line) {
  std::vector<uint16_t> spells;
  ScanCursor c(std::string_view(line).substr(7));  // after "SPELLS:"
  int32_t n = 0, v = 0;
  if (!c.Int(n) || n < 0) return spells;
  while (int32_t(spells.size()) < std::min(n, 4096) && c.Int(v)) spells.push_back(uint16_t(v));
  return spells;
}

CommandResult CastCSpell(CGame& game) {
  PCRecord& m = *game.pc;
  const CSpellTable& table = *game.scenario.cspells;
  // Text pausing is off while the list prints and is restored on both the empty path and the
  // normal path.
  const int pause = GetTextPause();
  SetTextPause(false);
  PrintLine("CAST:");
  // The spells the member could ever pay for, by position (or by ID).
  std::vector<uint16_t> shown;
  for (uint16_t id : KnownSpells(game, m)) {
    const CSpell* s = table.Find(id);
    // Spells costing more than the maximum SP are left out; ones costing more than the current SP
    // are shown and refused later.
    if (!s || s->cost > m.spMax) continue;
    shown.push_back(id);
    if (game.options.castingMode == 1) PrintLine("%d: %s (%d SP)", id, s->name ? s->name->c_str() : "", s->cost);
    else PrintLine("%d: %s (%d SP)", int(shown.size()), s->name ? s->name->c_str() : "", s->cost);
  }
  if (shown.empty()) {
    SetTextPause(pause);
    return Refused("You do not know any spells!");
  }
  if (game.options.castingMode == 1) PrintLine("(displayed by ID)");
  SetTextPause(pause);
  Print("WHICH? ");
  char answer[513] = {0};
  InputText(answer, "");
  std::string text = answer;
  uint16_t chosen = 0;
  if (!text.empty()) {
    // A leading digit picks by number: in mode 1 the ID itself, otherwise the 1-based position, so
    // "2" picks the second spell listed. Any other answer must match a name exactly, with the
    // first match winning.
    const bool numeric = std::isdigit(static_cast<unsigned char>(text[0])) != 0;
    if (numeric) {
      const long n = std::strtol(text.c_str(), nullptr, 10);
      if (game.options.castingMode == 1) {
        for (uint16_t id : shown)
          if (id == n) chosen = id;
      } else if (n >= 1 && size_t(n) <= shown.size()) {
        chosen = shown[size_t(n - 1)];
      }
    } else {
      for (uint16_t id : shown)
        if (const CSpell* s = table.Find(id); !chosen && s->name && *s->name == text) chosen = id;
    }
  }
  if (!chosen) return Refused("NONE!");
  const CSpell& spell = *table.Find(chosen);
  PrintLine("%s", spell.name ? spell.name->c_str() : "");
  if (m.sp < spell.cost) {
    PrintLine("NOT ENOUGH SP! (requires %d, have %d)", spell.cost, m.sp);
    return CommandResult::NoTurn;
  }
  TurnState& t = game.turn;
  // The script is loaded only when none is cached or its number differs; scenario 3 and script 12
  // give DATA3\script-spell-12.dat. A failed load leaves the cached number at 0.
  if (!t.lastSpell.script || t.lastSpell.number != spell.script) {
    const std::string path = "DATA" + std::to_string(game.scenarioNumber) + "\\script-spell-" +
                             std::to_string(spell.script) + ".dat";
    t.lastSpell.script.reset(LoadScriptFile(path, uint16_t(game.scenarioNumber)));
    t.lastSpell.number = t.lastSpell.script ? spell.script : 0;
    if (!t.lastSpell.script) {
      PrintLine("ERROR (CastCSpell): Could not load script %s", path.c_str());
      PrintLine("Error (CastCSpell): Could not complete spell");
      return CommandResult::NoTurn;
    }
  }
  std::shared_ptr<ScriptList> script = t.lastSpell.script;  // kept while it runs
  const int state = game.Scripts().RunScriptList(*script, ScriptNone, nullptr, spell.value);
  if (state == 1) {
    PrintLine("Error (CastCSpell): Could not complete spell");
    return CommandResult::NoTurn;
  }
  if (state == 2) return CommandResult::NoTurn;  // aborted: nothing paid
  // SP is paid only after the script ran to the end; the check above keeps it from going below 0.
  m.sp = uint16_t(m.sp - spell.cost);
  UpdateSidebarValue(game, FieldSP, m.sp);
  return FinishItemAction(game);
}

}  // namespace

// The first kept line starting with "SPELLS:" decides, even when it lists no spells; otherwise the
// class's list is used, or none when there is no class.
std::vector<uint16_t> KnownSpells(const CGame& game, const PCRecord& m) {
  for (const std::string& line : m.keptLines)
    if (line.compare(0, 7, "SPELLS:") == 0) return ParseSpellsLine(line);
  const ClassRecord* c = game.scenario.classes ? game.scenario.classes->Get(m.cls) : nullptr;
  return c ? c->spells : std::vector<uint16_t>();
}

CommandResult MagicCommand(CGame& game) {
  if (!game.playerMayAct || !game.pc) return CommandResult::Done;
  Print("MAGIC SPELL READY #: ");
  const char* line = InputLine(5);
  const long n = line ? std::strtol(line, nullptr, 10) : 0;
  // Only numbers 1 to 65535 naming an item of the spell subtype are readied; any other answer
  // clears the readied spell, and the command still takes a turn.
  const ItemDef* def = n > 0 && n <= 65535 ? ItemDefOf(game, int(n)) : nullptr;
  const bool spell = def && def->subtype == ItemTypeSpell;
  game.pc->spell = spell ? uint16_t(n) : 0;
  PrintLine("SPELL READY => %s", spell && def->name ? def->name->c_str() : "None");
  return CommandResult::TookTurn;
}

CommandResult CastCommand(CGame& game) {
  if (!game.playerMayAct || !game.pc) return CommandResult::Done;
  // A scenario with a spell table always uses it; the readied item spell is used only when there
  // is no table.
  if (game.scenario.cspells) return CastCSpell(game);
  return CastSSpell(game);
}
