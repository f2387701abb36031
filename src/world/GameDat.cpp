#include "world/GameDat.h"

#include <algorithm>
#include <cstdio>

#include "data/KeywordTable.h"
#include "scenario/ScanText.h"
#include "text/Output.h"

void ExitStack::Push(uint16_t map, int16_t x, int16_t y) {
  int slot = slots[0].map == 0 ? 0 : slots[1].map == 0 ? 1 : 2;
  slots[slot] = {map, x, y};
}

const ExitSlot* ExitStack::Peek() const {
  for (int i = 2; i >= 0; --i)
    if (slots[i].map) return &slots[i];
  return nullptr;
}

void ExitStack::ClearDeepest() {
  for (int i = 2; i >= 0; --i)
    if (slots[i].map) {
      slots[i] = ExitSlot();
      return;
    }
}

namespace {
template <class... A>
void Put(std::string& s, const char* fmt, A... v) {
  char buf[160];
  std::snprintf(buf, sizeof buf, fmt, v...);
  s += buf;
  s += '\n';
}

// The item IDs of an inventory order line; false (and the word named) when
// a word is not an ID.
bool ReadOrderWords(ScanCursor line, std::vector<uint16_t>& values) {
  std::string word;
  while (line.Word(word, 32)) {
    const bool digits = word.size() <= 5 && word.find_first_not_of("0123456789") == std::string::npos;
    const long id = digits ? std::stol(word) : -1;
    if (id < 0 || id > 65535) {
      PrintLine("ERROR (LoadInvOrder): Item ID \"%s\" is not a number from 0 to 65535", word.c_str());
      return false;
    }
    values.push_back(uint16_t(id));
  }
  return true;
}

// Saves of earlier versions wrote the list's size before its values: such a
// line starts with the number of values after it, and none of them exceeds
// it (the list had a place for every item definition, numbered from 1). A
// list of values only fits that pattern only when its first item is the
// second-highest place and the highest is not in it; the writer then adds
// an open place, so that no line it writes reads as the older form.
bool HoldsSizeFirst(const std::vector<uint16_t>& values) {
  if (values.empty() || values[0] != values.size() - 1) return false;
  for (size_t i = 1; i < values.size(); ++i)
    if (values[i] > values[0]) return false;
  return true;
}

// The player's inventory order from the rest of its line: one place per
// item definition, filled from the line's item IDs in turn, the places left
// over 0 (the order check fills them). False, with an error line, when the
// line cannot be read: every place is then open, so the items are listed in
// definition order; without item definitions there is nothing to order.
bool LoadInvOrder(ScanCursor line, int itemCount, std::optional<std::vector<uint16_t>>& order) {
  if (itemCount < 1 || itemCount > 65535) {
    PrintLine("ERROR (LoadInvOrder): Failed to load or create list");
    return false;
  }
  std::vector<uint16_t> values;
  const bool read = ReadOrderWords(line, values);
  if (read && HoldsSizeFirst(values)) values.erase(values.begin());
  order.emplace(size_t(itemCount), uint16_t(0));
  if (!read) return false;
  // Open places beyond the definitions hold nothing: dropped without a word.
  if (std::any_of(values.begin() + std::min(values.size(), order->size()), values.end(),
                  [](uint16_t id) { return id != 0; }))
    PrintLine("ERROR (LoadInvOrder): More than %d entries; the rest are dropped", itemCount);
  std::copy_n(values.begin(), std::min(values.size(), order->size()), order->begin());
  return true;
}

ScanCursor TakeLine(ScanCursor& c) {
  const char* start = c.pos;
  while (c.pos < c.end && *c.pos != '\n') ++c.pos;
  ScanCursor line(start, c.pos);
  if (c.pos < c.end) ++c.pos;
  return line;
}

// One keyword line of save.dat: the values and a cursor on the rest of the
// line; `itemCount` sizes the inventory order.
struct GameDatLine {
  GameDatValues& v;
  ScanCursor line;
  int itemCount;
};

// The low 8 bits of a "%hu" value, when one is there.
template <uint8_t GameDatValues::*Field>
void SetByteU16(GameDatLine& l) {
  uint16_t u = 0;
  if (l.line.U16(u)) l.v.*Field = uint8_t(u);
}
// The low 8 bits of a "%d" value, when one is there.
template <uint8_t GameDatValues::*Field>
void SetByteInt(GameDatLine& l) {
  int32_t n = 0;
  if (l.line.Int(n)) l.v.*Field = uint8_t(n);
}
template <int Slot>
void ReadExit(GameDatLine& l) {
  ExitSlot& slot = l.v.exits.slots[Slot];
  l.line.U16(slot.map) && l.line.S16(slot.x) && l.line.S16(slot.y);
}

void ReadTerrainPoints(GameDatLine& l) {
  GameDatValues& v = l.v;
  int32_t a = 0, b = 0, r = 0;
  l.line.U16(v.lastTerrainEffect) && l.line.Int(a) && l.line.Int(b) && l.line.Int(r);
  v.skipA = uint8_t(a);
  v.skipB = uint8_t(b);
  v.turnRate = uint8_t(r);
}

// A second INVORDER: replaces the first, with a warning.
void ReadInventoryOrder(GameDatLine& l) {
  if (l.v.invOrder) PrintLine("WARNING (LoadGameDat): Inventory order already defined; deleting existing list");
  l.v.invOrder.reset();
  if (!LoadInvOrder(l.line, l.itemCount, l.v.invOrder))
    PrintLine("ERROR (LoadGameDat): Failed to load inventory order");
}

using GV = GameDatValues;

constexpr KeywordRow<GameDatLine> kGameDatRows[] = {
    {"EXITMAP:", "<map> <x> <y>", "the newest place to come back to when a map is left", &ReadExit<0>},
    {"EXITMAP2:", "<map> <x> <y>", "the second place to come back to", &ReadExit<1>},
    {"EXITMAP3:", "<map> <x> <y>", "the third place to come back to", &ReadExit<2>},
    {"LIGHT:", "<points> <power>", "the light burning and its power",
     [](GameDatLine& l) { l.line.S16(l.v.lightPoints) && l.line.S16(l.v.lightPower); }},
    {"LIGHTTIMER:", "<turns>", "turns to the next use of a light point", &SetByteU16<&GV::lightTimer>},
    {"FOOD:", "<rate> <timer>", "the food rate and the turns to the next meal",
     [](GameDatLine& l) { l.line.S16(l.v.foodRate) && l.line.S16(l.v.foodTimer); }},
    {"XTURNS:", "<turns>", "turns time stands still for the creatures (negate time)",
     &SetByteInt<&GV::frozenTurns>},
    {"WON:", "<0 or 1>", "the game has been won", &SetByteInt<&GV::won>},
    {"BORDERDIR:", "<side>", "direction of the last step: the side of the map crossed last",
     &SetByteU16<&GV::borderDir>},
    {"TES:", "<turns>", "countdown of the terrain effect pacing", &SetByteInt<&GV::terrainPacing>},
    {"TESPOINTS:", "<effect> <skip A> <skip B> <turn rate>", "the last terrain effect and its pacing counters",
     &ReadTerrainPoints},
    {"INVORDER:", "<item> ...", "the order the player set for the inventory", &ReadInventoryOrder},
};

const KeywordTable<GameDatLine>& GameDatKeywords() {
  static const KeywordTable<GameDatLine> table("save.dat", "world values", kGameDatRows);
  return table;
}
}  // namespace

std::string SaveGameDatText(const GameDatValues& v, int scenario) {
  std::string s = "QUORVELLIAN914 DATA V1\n\n";
  Put(s, "DATAID: %d", scenario);
  const char* keys[3] = {"EXITMAP", "EXITMAP2", "EXITMAP3"};
  for (int i = 0; i < 3; ++i)
    if (v.exits.slots[i].map)
      Put(s, "%s: %d %d %d", keys[i], v.exits.slots[i].map, v.exits.slots[i].x, v.exits.slots[i].y);
  if (v.lightPoints) Put(s, "LIGHT: %d %d", v.lightPoints, v.lightPower);
  if (v.lightTimer) Put(s, "LIGHTTIMER: %d", v.lightTimer);
  if (v.foodTimer) Put(s, "FOOD: %d %d", v.foodRate, v.foodTimer);
  if (v.frozenTurns) Put(s, "XTURNS: %d", v.frozenTurns);
  if (v.won) Put(s, "WON: %d", v.won);
  Put(s, "BORDERDIR: %d", v.borderDir);
  if (v.terrainPacing) Put(s, "TES: %d", v.terrainPacing);
  if (v.lastTerrainEffect) Put(s, "TESPOINTS: %d %d %d %d", v.lastTerrainEffect, v.skipA, v.skipB, v.turnRate);
  if (v.invOrder && !v.invOrder->empty()) {
    // The values only, each followed by a space: the reader sizes the list
    // by the item definitions of the scenario. A list that would read as
    // the older form (its first value the number of values after it) gets
    // one more open place, which the reader drops.
    std::string line = "INVORDER: ";
    for (uint16_t w : *v.invOrder) line += std::to_string(w) + " ";
    if (HoldsSizeFirst(*v.invOrder)) line += "0 ";
    s += line + "\n";
  }
  return s;
}

void LoadGameDatText(GameDatValues& v, const std::string& input, int itemCount) {
  const KeywordTable<GameDatLine>& keywords = GameDatKeywords();
  std::string text = input;
  DropLineEndCRs(text);
  ScanCursor c(text);
  while (!c.AtEnd()) {
    c.SkipWhite();
    if (c.AtEnd()) break;
    std::string kw;
    c.LineWord(kw, 511);
    ScanCursor line = TakeLine(c);
    if (const KeywordTable<GameDatLine>::Row* row = keywords.Find(kw)) {
      GameDatLine l{v, line, itemCount};
      row->read(l);
    }
  }
}

std::vector<KeywordTableDocs> GameDatKeywordTables() { return {GameDatKeywords().Describe()}; }

std::string SaveVersionText(const std::string* version) {
  std::string s = "QUORVELLIAN914 DATA V1\n\n";
  if (version) s += "MAIN: " + *version + "\n";
  return s;
}

std::string LoadVersionText(const std::string& input) {
  std::string text = input;
  DropLineEndCRs(text);
  ScanCursor c(text);
  while (!c.AtEnd()) {
    c.SkipWhite();
    std::string kw;
    if (!c.LineWord(kw, 511)) break;
    ScanCursor line = TakeLine(c);
    std::string w;
    if (kw == "MAIN:" && line.Word(w, 255)) return w;
  }
  return {};
}
