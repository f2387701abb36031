// Inventory and container entries: "; id def quantity" runs on a line, with
// "INVEX:" continuation lines and the extra lines of the entry read last.
#include <cstdio>

#include "scenario/ScanText.h"
#include "text/Output.h"
#include "world/Inventory.h"
#include "world/MapFile.h"

namespace {
// Splits off the rest of the current line and moves the outer cursor past its newline; a last line
// without a newline runs to the end of the text.
ScanCursor TakeLine(ScanCursor& c) {
  const char* start = c.pos;
  while (c.pos < c.end && *c.pos != '\n') ++c.pos;
  ScanCursor line(start, c.pos);
  if (c.pos < c.end) ++c.pos;
  return line;
}

// Entries "%*[ ;]%[^;\n]" until the line ends.
bool ReadEntryRun(ScanCursor line, std::vector<InvEntry>& out, const char* op) {
  for (;;) {
    size_t skipped = 0;
    while (!line.AtLineEnd() && (*line.pos == ' ' || *line.pos == ';')) {
      ++line.pos;
      ++skipped;
    }
    if (line.AtLineEnd() || skipped == 0) return true;
    std::string text;
    // The entry text runs to the next ';' or the end of the line, at most 256 characters.
    if (!line.ToSemicolon(text, 256)) return true;
    ScanCursor e(text);
    InvEntry entry;
    int32_t quantity = 0;
    // Three numbers per entry: "; 4 4 10" gives ID 4 of definition 4 with quantity 10. An ID of 0
    // is accepted here; CGInventory::Put later gives it the definition ID.
    if (!e.U16(entry.id) || !e.U16(entry.defId) || !e.Int(quantity)) {
      PrintLine("ERROR (%s): Invalid syntax: %s", op, text.c_str());
      return false;
    }
    if (entry.defId == 0) {
      PrintLine("ERROR (%s): Must define type ID", op);
      return false;
    }
    entry.quantity = quantity;
    out.push_back(std::move(entry));
  }
}

// Reads one extra line (CHARGES:, V:, VNAME:, SECCHECK) for the entry read
// last. Returns 0 for an unknown key, 1 handled, -1 failure.
int ReadExtraLine(const std::string& kw, ScanCursor& line, std::vector<InvEntry>& out) {
  // A 0 result lets ReadContainerEntries pass over any other keyword line.
  if (kw != "CHARGES:" && kw != "V:" && kw != "VNAME:" && kw != "SECCHECK") return 0;
  // Extra lines attach to out.back(), so one that comes before any entry has nothing to belong to.
  if (out.empty()) {
    PrintLine("ERROR (LoadInventorySecEntries): Failed");
    return -1;
  }
  InvEntry& last = out.back();
  if (kw == "CHARGES:") {
    int32_t v = 0;
    if (line.Int(v)) last.charges = v;
  } else if (kw == "SECCHECK") {
    last.secCheck = true;
  } else if (kw == "V:") {
    auto v = std::make_shared<VehicleObject>();
    uint16_t x = 0, y = 0, hp = 0;
    // The chain stops at the first missing value. The numbers are read unsigned and then cast, so
    // a coordinate written as 65535 becomes -1.
    line.U16(v->id) && line.U16(v->defId) && line.U16(x) && line.U16(y) && line.U16(hp);
    v->x = int16_t(x);
    v->y = int16_t(y);
    v->hp = int16_t(hp);
    if (v->defId == 0) {
      PrintLine("ERROR: Must define type ID");
      return -1;
    }
    last.vehicle = v;
  } else if (kw == "VNAME:") {
    std::string name;
    line.SkipWhite();
    // A name is kept only after a V: line has given the entry a vehicle; otherwise it is dropped.
    if (line.Quoted(name, false) == QuotedOk && last.vehicle) SetQuotedText(last.vehicle->name, name);
  }
  return 1;
}

// Entries go onto the "KEY: head" line as "; id def qty" until one needs extra lines. Those lines
// follow it, and the next entry opens an "INVEX:" line, so on reading every extra line still
// follows its own entry.
void AppendEntryLines(std::string& s, int32_t head, const char* key, const std::vector<InvEntry>& entries,
                      const ItemTable* items) {
  char buf[128];
  std::snprintf(buf, sizeof buf, "%s: %d", key, head);
  s += buf;
  bool lineOpen = true;
  for (const InvEntry& e : entries) {
    if (!lineOpen) {
      s += "INVEX: ";
      lineOpen = true;
      std::snprintf(buf, sizeof buf, "%d %d %d", e.id, e.defId, e.quantity);
    } else {
      std::snprintf(buf, sizeof buf, "; %d %d %d", e.id, e.defId, e.quantity);
    }
    s += buf;
    const ItemDef* def = items ? items->Find(e.defId) : nullptr;
    // Charges are written only when they are non-negative and differ from the definition's (or no
    // definition is known). For example, 5 charges on a definition of 5 write no line.
    bool charges = e.charges >= 0 && (!def || e.charges != def->charges);
    if (charges || e.vehicle || e.secCheck) {
      s += '\n';
      lineOpen = false;
      if (charges) {
        std::snprintf(buf, sizeof buf, "CHARGES: %d\n", e.charges);
        s += buf;
      }
      if (e.vehicle) {
        const VehicleObject& v = *e.vehicle;
        std::snprintf(buf, sizeof buf, "V: %d %d %d %d %d\n", v.id, v.defId, v.x, v.y, v.hp);
        s += buf;
        if (v.name) s += "VNAME: \"" + *v.name + "\"\n";
      }
      if (e.secCheck) s += "SECCHECK\n";
    }
  }
  // Closes the last entry line when no extra lines ended it.
  if (lineOpen) s += '\n';
}
}  // namespace

// Reads the weight, the entries on the same line, and then INVEX: and extra lines until "END". Any
// other keyword line in between is skipped.
bool ReadContainerEntries(ScanCursor& c, Container& out, const char* op) {
  ScanCursor first = TakeLine(c);
  if (!first.Int(out.weight)) {
    PrintLine("ERROR (LoadContainerEntries): Could not read weight");
    return false;
  }
  if (!ReadEntryRun(first, out.entries, op)) return false;
  while (!c.AtEnd()) {
    c.SkipWhite();
    std::string kw;
    c.LineWord(kw, 511);
    ScanCursor line = TakeLine(c);
    // "END" ends the section; the cursor is left after that line.
    if (kw == "END") return true;
    if (kw == "INVEX:") {
      if (!ReadEntryRun(line, out.entries, op)) return false;
      continue;
    }
    if (ReadExtraLine(kw, line, out.entries) < 0) return false;
  }
  // The section ended without its "END".
  PrintLine("ERROR (LoadContainerEntries): Missing END");
  return false;
}

// The weight goes where ReadContainerEntries expects its first number, and "END" closes the
// section.
std::string WriteContainerEntries(const Container& box, const ItemTable* items) {
  std::string s;
  AppendEntryLines(s, box.weight, "INV", box.entries, items);
  s += "END\n";
  return s;
}

bool ReadInventoryEntries(ScanCursor& c, std::vector<InvEntry>& out) {
  ScanCursor first = TakeLine(c);
  int32_t size = 0;
  // Reading the size moves the line cursor to the first ';', where the entry run begins.
  first.Int(size);
  if (!ReadEntryRun(first, out, "LoadInventoryEntry")) return false;
  // INVEX: and the extra keys follow on their own lines.
  for (;;) {
    // There is no "END" here: the first line with another keyword is given back to the caller by
    // restoring this position.
    const char* save = c.pos;
    c.SkipWhite();
    std::string kw;
    c.LineWord(kw, 511);
    if (kw == "INVEX:") {
      ScanCursor line = TakeLine(c);
      if (!ReadEntryRun(line, out, "LoadInventoryEntry")) return false;
      continue;
    }
    if (kw == "CHARGES:" || kw == "V:" || kw == "VNAME:" || kw == "SECCHECK") {
      ScanCursor line = TakeLine(c);
      if (ReadExtraLine(kw, line, out) < 0) return false;
      continue;
    }
    c.pos = save;
    return true;
  }
}

// Collects the stacks in ID order, empty ones included. The head is Size(), and no "END" is
// written, to match ReadInventoryEntries.
std::string WriteInventoryEntries(const CGInventory& inventory, const ItemTable* items) {
  std::vector<InvEntry> stacks;
  for (const InvEntry& e : inventory) stacks.push_back(e);
  std::string s;
  AppendEntryLines(s, inventory.Size(), "INV", stacks, items);
  return s;
}
