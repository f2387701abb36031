/*
 * Keeps a character's known spells as one "SPELLS: <count> <id> ..." text line among the record's
 * kept lines. Each read parses that line again, and AddKnownSpell rewrites the whole line.
 * VerifyCSpell checks a spell against the scenario's spell and class tables and this list before
 * it may be learned.
 */
#include "play/powers/KnownSpells.h"

#include <cstdlib>
#include <string>

#include "play/Game.h"
#include "scenario/RuleTables.h"

namespace {
// Both a parse and an add stop at this many entries, so the line never holds more ids than this.
constexpr size_t MaxKnownSpells = 4096;  // the longest list a character file holds
constexpr const char* Key = "SPELLS:";

// Only the first line with the prefix counts; 7 is the length of Key, so "SPELLS:" must open the
// line.
std::string* ListLine(PCRecord& r) {
  for (std::string& line : r.keptLines)
    if (line.compare(0, 7, Key) == 0) return &line;
  return nullptr;
}

// "SPELLS: <count> <id> ...": the entries after the count.
std::vector<uint16_t> Parse(const std::string& line) {
  std::vector<uint16_t> out;
  // Parsing starts just after the 7-character key; strtol skips the spaces before each number.
  const char* p = line.c_str() + 7;
  char* end = nullptr;
  long count = std::strtol(p, &end, 10);
  // A line with no readable count, or a negative one, yields no spells.
  if (end == p || count < 0) return out;
  p = end;
  // Ids outside 1..65535 are dropped but still use up the count; e.g. "SPELLS: 3 5 0 9" gives {5,
  // 9}, and parsing stops early at the first text that is not a number.
  while (count-- > 0 && out.size() < MaxKnownSpells) {
    const long id = std::strtol(p, &end, 10);
    if (end == p) break;
    p = end;
    if (id > 0 && id <= 65535) out.push_back(uint16_t(id));
  }
  return out;
}
}  // namespace

bool HasKnownSpellList(const PCRecord& r) {
  for (const std::string& line : r.keptLines)
    if (line.compare(0, 7, Key) == 0) return true;
  return false;
}

std::vector<uint16_t> KnownSpells(const PCRecord& r) {
  for (const std::string& line : r.keptLines)
    if (line.compare(0, 7, Key) == 0) return Parse(line);
  return {};
}

bool AddKnownSpell(PCRecord& r, uint16_t spell) {
  std::vector<uint16_t> spells = KnownSpells(r);
  if (spells.size() >= MaxKnownSpells) return false;
  spells.push_back(spell);
  // The count is written again from the parsed list, so ids dropped while parsing vanish from the
  // saved line.
  std::string text = std::string(Key) + " " + std::to_string(spells.size());
  for (uint16_t s : spells) text += " " + std::to_string(s);
  // The first SPELLS line is replaced in place, keeping its position among the kept lines; without
  // one, the list is appended.
  if (std::string* line = ListLine(r)) *line = text;
  else r.keptLines.push_back(text);
  return true;
}

int VerifyCSpell(const CGame& game, const PCRecord& r, uint16_t spell) {
  const CSpellTable* table = game.scenario.cspells.get();
  const CSpell* s = table ? table->Find(spell) : nullptr;
  // The checks run in this order, so a spell that fails several of them is reported by the first;
  // e.g. an undefined spell is SpellUndefined even if it is also too costly.
  if (!s) return SpellUndefined;
  const ClassRecord* k = game.scenario.classes ? game.scenario.classes->Get(r.cls) : nullptr;
  if (!k || !ClassHasSpell(*k, spell)) return SpellNotInClass;
  for (uint16_t known : KnownSpells(r))
    if (known == spell) return SpellKnown;
  // Compared against the maximum spell points, not the current ones.
  if (r.spMax < s->cost) return SpellTooCostly;
  return SpellLearnable;
}
