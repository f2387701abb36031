// The character sheets of the Z and Control+Z commands.
#include "play/CharacterSheets.h"

#include <cstdarg>
#include <cstdio>
#include <algorithm>
#include <cstring>

#include "platform/Keys.h"
#include "play/Game.h"
#include "play/items/Inventory.h"
#include "play/party/Party.h"
#include "play/powers/Morale.h"
#include "play/powers/PCResist.h"
#include "play/powers/PointMods.h"
#include "scenario/Keywords.h"
#include "text/Output.h"
#include "text/TextDisplay.h"

namespace {
const ItemDef* ItemOf(const CGame& game, uint16_t id) {
  // Null when the scenario has no item table or no such item.
  return game.scenario.defs.items ? game.scenario.defs.items->Find(id) : nullptr;
}

std::string ItemName(const CGame& game, uint16_t id) {
  const ItemDef* def = ItemOf(game, id);
  // "None" stands for an empty slot and for an unknown item alike.
  return def && def->name ? *def->name : "None";
}

std::string RecordName(const ClassTable* table, uint16_t id) {
  const ClassRecord* r = table ? table->Get(id) : nullptr;
  return r ? r->name : "None";
}

int Quantity(const PCRecord& m, uint16_t defId) {
  const int32_t n = m.inventory.Quantity(defId);
  // Zero or negative quantities are shown as 0.
  return n > 0 ? n : 0;
}

bool AnyOfClass(const CGame& game, const PCRecord& m, int listingClass) {
  return !CompactInventoryList(game, m, listingClass).empty();
}

std::string Format(const char* format, ...) KORVA_PRINTF(1, 2);
// Output is cut to 511 characters in the 512-byte buffer; vsnprintf still ends it with a null.
std::string Format(const char* format, ...) {
  char buffer[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  return buffer;
}

// Writes the sheet's lines; the columns need the display, without one the
// lines simply follow each other.
struct Sheet {
  // May be null: then Row, Margin and the other layout calls do nothing, and Columns counts 80.
  TextDisplay* d;
  int Columns() const { return d ? d->Columns() : 80; }
  void Line(const std::string& text) { PrintClipped("%s", text.c_str()); }
  // Opens a line without ending it, so the next Line or RightEdge continues it.
  void Open(const std::string& text) { Print("%s", text.c_str()); }
  void Blank() { PrintNewLine(); }
  void Row(int row) {
    if (d) d->SetRow(row);
  }
  int CurrentRow() const { return d ? d->CursorRow() : 0; }
  void Margin(int column) {
    if (d) d->SetMargin(column < 0 ? 0 : column);
  }
  void MarginCentred(const char* sample) {
    if (d) d->SetMarginCentred(0.5, sample);
  }
  void RightEdge(const std::string& text) {
    // Example: 80 columns and "LVL: 3  EXP: 120" (16 characters) start at column 64; text wider
    // than the screen starts at 0.
    if (d) d->SetColumn(Columns() - int(text.size()) < 0 ? 0 : Columns() - int(text.size()));
    Line(text);
  }
  void List(const CGame& game, const PCRecord& m, const char* head, int listingClass) {
    Open(head);
    Line(CompactInventoryList(game, m, listingClass));
  }
  void Top() {
    if (d) d->ScrollToTop();
  }
};

int16_t Signed(uint16_t v) { return int16_t(v); }
}  // namespace

// A dead member reads " DEAD " and nothing else; otherwise each condition adds its own spaced
// word, e.g. delayed and poisoned give " DELAYED  POISONED ".
std::string ConditionWords(const PCRecord& m) {
  const CreatureObject& b = m.body;
  if (b.hp < 1) return " DEAD ";
  // Definitions whose state is 9 get the paralysis wording; all others get the immobilized
  // wording.
  const bool pcKind = m.def.state == 9;
  std::string words;
  if (b.delay) words += " DELAYED ";
  if (b.attackImmobile) words += pcKind ? " ARMS PARALYZED " : " ATTACKS IMMOBILIZED ";
  if (b.moveImmobile) words += pcKind ? " LEGS PARALYZED " : " MOVEMENT IMMOBILIZED ";
  if (b.sleepTurns || b.sleepEffect || m.asleepMark) words += " ASLEEP ";
  if (b.poisonEffect || b.poisonTimer) words += " POISONED ";
  if (HasNegativeModifier(m)) words += " MOD- ";
  // Waiting is always appended, so a waiting member never reads " GOOD".
  if (m.waiting) return words + " WAITING ";
  return words.empty() ? " GOOD" : words;
}

void WriteClassicSheet(const CGame& game, const PCRecord& m, TextDisplay* display) {
  Sheet s{display};
  const int cols = s.Columns();
  s.Line(MemberName(m));
  s.Line(Format("A level %d %s %s %s", m.level, RecordName(game.scenario.genders.get(), m.gender).c_str(),
                RecordName(game.scenario.races.get(), m.race).c_str(),
                RecordName(game.scenario.classes.get(), m.cls).c_str()));
  s.Blank();
  s.Line("WEAPON: " + ItemName(game, m.weapon));
  s.Line("ARMOUR: " + ItemName(game, m.armour));
  s.Line(" SPELL: " + ItemName(game, m.spell));
  // With a display, moves back up so the counts form a right-hand column beside the equipment
  // lines.
  s.Row(3);
  // The margin is the screen width less the 13-character sample, e.g. column 67 on 80 columns.
  s.Margin(cols - int(std::strlen("TORCHES-xxxxx")));
  s.Line(Format("TORCHES-%d", int(CountOfKind(game, m, 11))));
  s.Line(Format("   KEYS-%d", int(CountOfKind(game, m, 4))));
  s.Line(Format("  TOOLS-%d", int(CountOfKind(game, m, 5))));
  s.Margin(0);
  s.Blank();
  s.Line(Format("STRENGTH-%d", m.attrib[0]));
  s.Line(Format(" AGILITY-%d", m.attrib[1]));
  // Both the centred and the right-hand column start from row 7 again, beside the strength and
  // agility lines.
  s.Row(7);
  s.MarginCentred(" STAMINA-xx");
  s.Line(Format(" STAMINA-%d", m.attrib[2]));
  s.Line(Format("CHARISMA-%d", m.attrib[5]));
  s.Row(7);
  s.Margin(cols - int(std::strlen("WISDOM-xx")));
  s.Line(Format("WISDOM-%d", m.attrib[4]));
  s.Line(Format("INTEL.-%d", m.attrib[3]));
  s.Margin(0);
  s.Blank();
  s.List(game, m, "WEAPONS: ", 6);
  s.List(game, m, "ARMOUR: ", 7);
  s.List(game, m, "SPELLS: ", ItemTypeSpell);
  s.List(game, m, "ITEMS: ", 18);
  // The sheet is scrolled back to its first line before it is shown.
  s.Top();
}

void WriteDetailedSheet(const CGame& game, const PCRecord& m, TextDisplay* display) {
  Sheet s{display};
  const int cols = s.Columns();
  const CreatureDef& d = m.def;
  s.Line(MemberName(m));
  s.Open(Format("%s %s %s", RecordName(game.scenario.genders.get(), m.gender).c_str(),
                RecordName(game.scenario.races.get(), m.race).c_str(),
                RecordName(game.scenario.classes.get(), m.cls).c_str()));
  // Sits at the right end of the line that Open left unfinished.
  s.RightEdge(Format("LVL: %d  EXP: %d", m.level, m.xp));
  s.Blank();
  s.Line(Format("HP: %d/%d  CONDITION:", m.body.hp, d.maxHp) + ConditionWords(m));
  s.Line(Format("AC: %d  ATTACK: %d (%dd%d+%d)", Signed(d.armourClass), Signed(d.attackBonus), d.damageDice,
                d.damageSides, Signed(d.damageBonus)));
  if (d.range > 1 || d.attackDelay) s.Line(Format("RANGE: %d  DELAY: %d", d.range, d.attackDelay));
  if (m.spMax) s.Line(Format("SP: %d/%d", m.sp, m.spMax));
  // Weight and capacity are kept in thousandths and shown in whole units; e.g. 12500 shows as 12.
  if (game.scenario.config.weightLimits) s.RightEdge(Format("WEIGHT: %u/%u", m.weight / 1000, m.capacity / 1000));
  s.Blank();
  if (m.vehicle) {
    const VehicleObject& v = *m.vehicle;
    std::string name = v.name ? *v.name : v.def && v.def->name ? *v.def->name : "";
    s.Line("VEHICLE: " + name);
    if (v.def && v.def->maxHp) s.Line(Format("  HP: %d/%d", v.hp, v.def->maxHp));
    // A negative vehicle armour class is not shown.
    if (m.vehicleAc >= 0) s.Line(Format("  AC: %d", m.vehicleAc));
    if (m.vehicleAmmo)
      s.Line(Format("AMMO: %s (%d)", ItemName(game, m.vehicleAmmo).c_str(), Quantity(m, m.vehicleAmmo)));
  }
  // The equipment row is read here because the vehicle lines above may or may not be present.
  const int equipRow = s.CurrentRow();
  const ItemDef* weapon = ItemOf(game, m.weapon);
  s.Line("WEAPON: " + ItemName(game, m.weapon) + (weapon && (weapon->flags & ItemTwoHanded) ? " (2H)" : ""));
  s.Line(Format("AMMO: %s (%d)", ItemName(game, m.ammo).c_str(), Quantity(m, m.ammo)));
  s.Line("ARMOUR: " + ItemName(game, m.armour));
  if (m.shield) s.Line("SHIELD: " + ItemName(game, m.shield));
  if (m.spell) s.Line(" SPELL: " + ItemName(game, m.spell));
  const int leftEnd = s.CurrentRow();
  s.Row(equipRow);
  s.Margin(cols - int(std::strlen("TORCHES: xxxxx")));
  s.Line(Format("   GOLD: %d", int(CountOfKind(game, m, 1))));
  s.Line(Format("   FOOD: %d", int(CountOfKind(game, m, 2))));
  s.Line(Format("TORCHES: %d", int(CountOfKind(game, m, 11))));
  // The attributes start below whichever column, equipment or counts, ended lower.
  const int below = std::max(leftEnd, s.CurrentRow());
  s.Row(below);
  s.Margin(0);
  s.Line(Format("STRENGTH: %d", m.attrib[0]));
  s.Line(Format("  INTEL.: %d", m.attrib[3]));
  s.Row(below);
  s.MarginCentred("AGILITY: xx");
  s.Line(Format("AGILITY: %d", m.attrib[1]));
  s.Line(Format(" WISDOM: %d", m.attrib[4]));
  s.Row(below);
  s.Margin(cols - int(std::strlen(" STAMINA: xx")));
  s.Line(Format(" STAMINA: %d", m.attrib[2]));
  s.Line(Format("CHARISMA: %d", m.attrib[5]));
  s.Margin(0);
  s.Blank();
  s.List(game, m, "WEAPONS: ", 6);
  s.List(game, m, "ARMOUR: ", 7);
  // Unlike the classic sheet, the shield and spell lists are shown only when the member holds such
  // items.
  if (AnyOfClass(game, m, ItemTypeShield)) s.List(game, m, "SHIELDS: ", ItemTypeShield);
  if (AnyOfClass(game, m, ItemTypeSpell)) s.List(game, m, "SPELLS: ", ItemTypeSpell);
  s.List(game, m, "ITEMS: ", 18);
  s.Top();
}

namespace {
// The next (step +1) or previous (-1) occupied position after `from`
// without wrapping; 0 past either end. From the party view (0) Right
// starts at the first member and Left at the last.
int StepMember(const CGame& game, int from, int step) {
  // Example: party size 4 with members at 1 and 3: from 1 stepping +1 skips the empty 2 and
  // returns 3; from 3 stepping +1 runs past 4 and returns 0, the party view.
  int k = from == 0 ? (step > 0 ? 1 : game.party.size) : from + step;
  for (; k >= 1 && k <= game.party.size; k += step)
    if (game.PartyMember(k)) return k;
  return 0;
}

int PositionOf(const CGame& game, const PCRecord* member) {
  // 0 when the member is not in the party, so the sheet then opens on the party view.
  for (int k = 1; k <= game.party.size; ++k)
    if (game.PartyMember(k) == member) return k;
  return 0;
}

// Reads the active member, so it needs a party and an active member, as the caller checks.
void WritePartyView(const CGame& game) {
  PrintLine("PARTY");
  PrintLine("Active: %s", MemberName(*game.pc).c_str());
  if (PartySplit(game)) PrintLine("Party is split");
  PrintNewLine();
  PartyList(game, true);
}

// The position a key asks for on the sheet: 1..15 for 1-9 and A-F, -1 for
// another key.
int PositionKey(int key) {
  // Example: '3' gives 3 and 'C' gives 12.
  if (key >= '1' && key <= '9') return key - '0';
  if (key >= 'A' && key <= 'F') return key - 'A' + 10;
  return -1;
}
}  // namespace

int StatsFullScreen(CGame& game, IScreens& ui, int style, PCRecord* member) {
  // Without a member there is nothing to show: an error line, 0, and the full screen is never
  // entered.
  if (!member) {
    PrintLine("ERROR (StatsFS): Missing param(s)");
    return 0;
  }
  ui.EnterFullScreen();
  TextDisplay* d = ui.FullDisplay();
  // With a party the sheet walks the members and the party view; without
  // one every key closes it.
  const bool party = HasParty(game) && game.pc;
  // -1 keeps the given member in view throughout when there is no party.
  int shown = party ? PositionOf(game, member) : -1;  // 0: the party view
  for (;;) {
    if (d) {
      d->Clear();
      d->HideCaret();
      d->SetCaretOn(false);
    }
    // The given member is used when shown is -1, or 0 without a party.
    const PCRecord* m = shown > 0 ? game.PartyMember(shown) : member;
    if (party && shown == 0) WritePartyView(game);
    else if (style == 1) WriteDetailedSheet(game, *m, d);
    else WriteClassicSheet(game, *m, d);
    const int key = GetKey();
    // Without a party any key closes; key 0 closes in either case.
    if (!party || key == 0) break;
    // Stepping past either end lands on the party view.
    if (key == keys::Right || key == keys::Left) {
      shown = StepMember(game, shown, key == keys::Right ? 1 : -1);
      continue;
    }
    // P opens the party view; pressed on the party view it closes the sheet.
    if (key == 'P') {
      if (shown == 0) break;
      shown = 0;
      continue;
    }
    const int k = PositionKey(key);
    const PCRecord* wanted = k > 0 ? game.PartyMember(k) : nullptr;
    // Any other key, an empty position, or a member without a name closes the sheet.
    if (!wanted || !wanted->def.name || wanted->def.name->empty()) break;
    shown = k;
  }
  // The caret, turned off for each page, is turned back on before leaving.
  if (d) d->SetCaretOn(true);
  ui.LeaveFullScreen();
  return 1;
}

CommandResult Stats(CGame& game, IScreens& ui) {
  int style = game.scenario.config.statsType;
  // Only styles 0 (classic) and 1 (detailed) exist; anything else fails without opening the
  // screen.
  if (style != 0 && style != 1) {
    PrintLine("ERROR (Stats): Invalid type %d", style);
    return CommandResult::Failed;
  }
  // The sheet closes without a prompt.
  return StatsFullScreen(game, ui, style, game.pc.get()) ? CommandResult::Done : CommandResult::Failed;
}


CommandResult DetailedStats(CGame& game, const PCRecord* member) {
  // Without a member given, the active member is shown.
  if (!member) member = game.pc.get();
  if (!member) {
    PrintLine("ERROR (DetailedStats): Missing param(s)");
    return CommandResult::Failed;
  }
  const PCRecord& m = *member;
  const CreatureDef& d = m.def;
  PrintLine("Stats:");
  PrintNewLine();
  PrintLine("Name: %s", MemberName(m).c_str());
  PrintLine("Class: %s", RecordName(game.scenario.classes.get(), m.cls).c_str());
  PrintLine("Race: %s", RecordName(game.scenario.races.get(), m.race).c_str());
  PrintLine("Gender: %s", RecordName(game.scenario.genders.get(), m.gender).c_str());
  PrintLine("Condition:%s", ConditionWords(m).c_str());
  PrintLine("HP: %d/%d", m.body.hp, d.maxHp);
  PrintLine("LVL and XP: %d %d", m.level, m.xp);
  PrintLine("Attributes: %d %d %d %d %d %d", m.attrib[0], m.attrib[1], m.attrib[2], m.attrib[3], m.attrib[4],
            m.attrib[5]);
  PrintLine("AC: %d  Attack: %d (%dd%d+%d)", Signed(d.armourClass), Signed(d.attackBonus), d.damageDice,
            d.damageSides, Signed(d.damageBonus));
  // Range and delay appear only for a range above 1 or a nonzero delay.
  if (d.range > 1 || d.attackDelay) PrintLine("Range: %d  Delay: %d", d.range, d.attackDelay);
  if (d.attackEffect) PrintLine("Attack effect: %d", d.attackEffect);
  PrintLine("Saves: %d %d %d", Signed(d.saveReflex), Signed(d.saveFortitude), Signed(d.saveWill));
  if (m.spMax) PrintLine("SP: %d/%d", m.sp, m.spMax);
  MoraleDisplay(m);
  if (game.scenario.config.weightLimits)
    PrintLine("Weight: %g/%g", double(m.weight) * 0.001, double(m.capacity) * 0.001);
  const ItemDef* weapon = ItemOf(game, m.weapon);
  PrintLine("Weapon: %s%s", ItemName(game, m.weapon).c_str(),
            weapon && (weapon->flags & ItemTwoHanded) ? " (2H)" : "");
  if (m.ammo) PrintLine("Ammo: %s (%d)", ItemName(game, m.ammo).c_str(), Quantity(m, m.ammo));
  PrintLine("Armor: %s", ItemName(game, m.armour).c_str());
  if (m.shield) PrintLine("Shield: %s", ItemName(game, m.shield).c_str());
  if (m.spell) PrintLine("Spell: %s", ItemName(game, m.spell).c_str());
  if (m.vehicle) {
    const VehicleObject& v = *m.vehicle;
    std::string name = v.name ? *v.name : v.def && v.def->name ? *v.def->name : "";
    PrintLine("Vehicle: %s", name.c_str());
    // The vehicle HP stays on its line; the armour class line or an empty line ends it.
    if (v.def && v.def->maxHp) Print("VHP: %d/%d  ", v.hp, v.def->maxHp);
    if (m.vehicleAc >= 0) PrintLine("VAC: %d", m.vehicleAc);
    else PrintNewLine();
    if (m.vehicleAmmo)
      PrintLine("VAMMO: %s (%d)", ItemName(game, m.vehicleAmmo).c_str(), Quantity(m, m.vehicleAmmo));
  }
  PointCMDisplay(m);
  PCResDisplay(m);
  if (game.world.lightPoints > 0) PrintLine("Light: %d", game.world.lightPoints);
  PrintNewLine();
  // Printing the stats never costs a turn.
  return CommandResult::NoTurn;
}
