/*
 * Converts the three modifier stores to and from the text that follows POINTCM:, MORALE: and
 * RESIST: in a character file. The point-counter and resistance writers leave out values of 0,
 * which parsing gives back as 0. Each parser prints one error line and returns false on bad input;
 * the point-counter and resistance lists are then empty, while morale may already hold a new
 * total. Resistance entries link to their pools by key in memory but by 1-based position in text,
 * so both directions translate between the two.
 */
#include "world/CharacterMods.h"

#include <algorithm>
#include <string_view>

#include "scenario/Keywords.h"
#include "scenario/ScanText.h"
#include "text/Output.h"

std::string FormatPointCMLine(const CPointCounterModList& list) {
  std::string s;
  bool first = true;
  for (const PointCounterMod& m : list.entries) {
    if (m.points == 0) continue;  // an empty pool is no modifier
    // For example, {type 0, group 2, points 4, useMax 1} is written " GR 2 PTS 4 UM 1". A ';' goes
    // only between entries that are actually written.
    if (!first) s += ";";
    first = false;
    if (m.type) {
      const char* word = WordName(WordTable::ModifierTarget, m.type);
      s += " MT " + (word ? std::string(word) : std::to_string(m.type));
    }
    if (m.group) s += " GR " + std::to_string(m.group);
    if (m.points) s += " PTS " + std::to_string(m.points);
    if (m.useMax) s += " UM " + std::to_string(m.useMax);
  }
  return s;
}

bool ParsePointCMLine(const std::string& text, CPointCounterModList& out) {
  // The list is cleared first, so both a failed parse and an empty text leave an empty list.
  out.entries.clear();
  ScanCursor c(text);
  PointCounterMod cur;
  // open marks fields given since the last ';', so stray or doubled separators add no empty
  // entries.
  bool open = false;
  std::string token;
  auto fail = [&](const char* fmt, const std::string& arg) {
    PrintLine(fmt, arg.c_str());
    out.entries.clear();
    return false;
  };
  while (c.Word(token)) {
    // ";" may stand alone or close a value ("PTS 4;").
    while (!token.empty() && token[0] == ';') {
      if (open) out.entries.push_back(cur);
      cur = PointCounterMod();
      open = false;
      token.erase(0, 1);
    }
    if (token.empty()) continue;
    std::string value;
    // The tokens are case-sensitive, and any other word refuses the whole list.
    if (token != "MT" && token != "GR" && token != "PTS" && token != "UM")
      return fail("ERROR (LoadPCMListOpenFile MT): Invalid token: %s", token);
    if (!c.Word(value)) return fail("ERROR (LoadPCMListOpenFile %s): Missing parameter", token);
    bool next = false;
    // A value ending in ';' closes the entry once the value is stored. A lone ';' where a value
    // belongs is an error.
    if (value.size() > 1 && value.back() == ';') value.pop_back(), next = true;
    else if (value == ";") return fail("ERROR (LoadPCMListOpenFile %s): Missing parameter", token);
    // GR is truncated to 16 bits, PTS is clamped to the int16 range and UM to 0..255, so PTS 40000
    // stores 32767. A repeated token in one entry overwrites the earlier value.
    const int32_t n = token == "MT" ? ParseWord(WordTable::ModifierTarget, value) : DecimalToInt(value);
    if (token == "MT") cur.type = uint8_t(n);
    else if (token == "GR") cur.group = uint16_t(n);
    else if (token == "PTS") cur.points = int16_t(n < INT16_MIN ? INT16_MIN : n > INT16_MAX ? INT16_MAX : n);
    else cur.useMax = uint8_t(n < 0 ? 0 : n > 255 ? 255 : n);
    open = true;
    if (next) {
      out.entries.push_back(cur);
      cur = PointCounterMod();
      open = false;
    }
  }
  if (open) out.entries.push_back(cur);
  // For example, "GR 2 PTS 4; PTS 0 UM 3" yields a single entry, group 2 with 4 points, because
  // the second entry has 0 points.
  std::erase_if(out.entries, [](const PointCounterMod& m) { return m.points == 0; });
  return true;
}

std::string FormatMoraleLine(const CPCMorale& m) {
  // A total of 6 with categories {2, 4} gives " 6 2 2 4". The count comes from the vector, so it
  // always matches the values that follow.
  std::string s = " " + std::to_string(m.total) + " " + std::to_string(m.categories.size());
  for (int16_t v : m.categories) s += " " + std::to_string(v);
  return s;
}

bool ParseMoraleLine(const std::string& text, CPCMorale& out) {
  ScanCursor c(text);
  int32_t total = 0, count = 0;
  // A count below 1 is refused before out is touched.
  if (!c.Int(total) || !c.Int(count) || count < 1) {
    PrintLine("ERROR (LoadPCMoraleOpenFile): PC morale requires at least 1 category");
    return false;
  }
  out.total = int16_t(std::clamp(total, int32_t(INT16_MIN), int32_t(INT16_MAX)));
  out.categories.clear();
  int32_t v = 0;
  // Reading stops at the stated count or at the first missing value. For example, "6 3 2 4" keeps
  // the categories {2, 4}, and values past the count are ignored.
  while (int32_t(out.categories.size()) < count && c.Int(v))
    out.categories.push_back(int16_t(std::clamp(v, int32_t(INT16_MIN), int32_t(INT16_MAX))));
  if (out.categories.empty()) {
    PrintLine("ERROR (LoadPCMoraleOpenFile): PC morale requires at least 1 category");
    return false;
  }
  return true;
}

namespace {
const char* ResKindWord(uint8_t kind) {
  const char* w = WordName(WordTable::ResistanceSource, kind);
  // A kind that the word table cannot name is written as NONE.
  return w ? w : "NONE";
}
void Token(std::string& s, const char* name, long v) {
  // Zero values are left out, so they come back as the field defaults.
  if (v) s += std::string(" ") + name + " " + std::to_string(v);
}
}  // namespace

std::string FormatResistLine(const PCResList& list) {
  std::string s;
  for (size_t i = 0; i < list.entries.size(); ++i) {
    const PCResEntry& e = list.entries[i];
    if (i) s += ";";
    s += std::string(" ") + ResKindWord(e.kind);
    Token(s, "RI", e.resistanceId);
    Token(s, "CH", e.chance);
    if (e.kind == ResItem) {
      Token(s, "I", e.itemOrUses);
      Token(s, "REP", e.repOrTrigger);
      Token(s, "CRG", e.points);
    } else if (e.kind == ResPDef || e.kind == ResPPool) {
      if (e.kind == ResPPool) Token(s, "UC", e.itemOrUses);
      Token(s, "TR", e.repOrTrigger);
      // A PDEF entry that draws on a pool writes its points as UPT, and otherwise as PT. The
      // parser stores both in points.
      Token(s, e.kind == ResPDef && e.pool ? "UPT" : "PT", e.points);
      // The pool key is written as the 1-based position of the entry holding that key. For
      // example, with [PDEF key 7 pool 9, PPOOL key 9], the first entry gets " REF 2".
      if (e.kind == ResPDef && e.pool)
        for (size_t k = 0; k < list.entries.size(); ++k)
          if (list.entries[k].key == e.pool) Token(s, "REF", long(k + 1));
    }
  }
  return s;
}

bool ParseResistLine(const std::string& text, PCResList& out) {
  out.entries.clear();
  // Keys restart at 1 and go in order to each non-empty segment, so an entry's key equals its
  // position.
  out.nextKey = 1;
  std::vector<int32_t> refs;  // 1-based pool position per entry, 0 none
  auto fail = [&](const std::string& line) {
    PrintLine("%s", line.c_str());
    out.entries.clear();
    return false;
  };
  size_t start = 0;
  // The <= lets the segment after the last ';' be read. Empty segments are skipped, so an empty
  // text gives an empty list.
  while (start <= text.size()) {
    size_t end = text.find(';', start);
    if (end == std::string::npos) end = text.size();
    ScanCursor c(std::string_view(text).substr(start, end - start));
    start = end + 1;
    std::string word;
    if (!c.Word(word)) continue;
    PCResEntry e;
    e.kind = uint8_t(ParseWord(WordTable::ResistanceSource, word));
    e.key = out.nextKey++;
    int32_t ref = 0;
    std::string token;
    while (c.Word(token)) {
      // REF is accepted for every kind here, and whether it fits is checked once all entries
      // exist.
      const bool common = token == "RI" || token == "CH" || token == "REF";
      const bool item = e.kind == ResItem && (token == "I" || token == "REP" || token == "CRG");
      const bool pool = e.kind == ResPPool && (token == "UC" || token == "TR" || token == "PT");
      const bool def = e.kind == ResPDef && (token == "TR" || token == "PT" || token == "UPT");
      if (!common && !item && !pool && !def) return fail("ERROR (LoadPCResListOpenFile): Invalid token: " + token);
      int32_t v = 0;
      if (!c.Int(v)) {
        if (token == "REF") return fail("ERROR (LoadPCResListOpenFile REF): Missing or invalid parameter");
        return fail("ERROR (LoadPCResListOpenFile " + token + "): Missing parameter");
      }
      // CH is clamped to 0..255 and the point tokens to int16, while RI, I, UC, REP and TR are
      // truncated to 16 bits.
      const int16_t v16 = int16_t(std::clamp(v, int32_t(INT16_MIN), int32_t(INT16_MAX)));
      if (token == "RI") e.resistanceId = uint16_t(v);
      else if (token == "CH") e.chance = uint8_t(std::clamp(v, 0, 255));
      else if (token == "REF") ref = v;
      else if (token == "I" || token == "UC") e.itemOrUses = uint16_t(v);
      else if (token == "REP" || token == "TR") e.repOrTrigger = uint16_t(v);
      else e.points = v16;  // CRG, PT, UPT
    }
    out.entries.push_back(e);
    refs.push_back(ref);
  }
  // References are resolved once the whole list is read; one that names no
  // pool of the list refuses the list rather than pointing nowhere.
  for (size_t i = 0; i < out.entries.size(); ++i) {
    if (!refs[i]) continue;
    const int32_t r = refs[i];
    // A reference must come from a PDEF entry and name a PPOOL entry by position. A forward
    // reference such as "PDEF REF 2; PPOOL PT 5" is valid, because references are resolved only
    // after every entry is read.
    if (out.entries[i].kind != ResPDef || r < 1 || size_t(r) > out.entries.size() ||
        out.entries[size_t(r - 1)].kind != ResPPool)
      return fail("ERROR (LoadPCResListOpenFile REF): Reference " + std::to_string(r) + " names no pool");
    out.entries[i].pool = out.entries[size_t(r - 1)].key;
  }
  return true;
}
