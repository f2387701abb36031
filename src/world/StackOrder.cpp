/*
 * Writes and reads the top-to-bottom order of object stacks on a QMap's cells. Saving walks the
 * placed objects and, for each stack of two or more, writes one "STACK: x y" line and then one "E:
 * kind id effect" line per entry, following the next links from the top. Loading gathers the E
 * lines of each STACK cell and applies them only when they name the same objects as the map's
 * current stack there. A cell whose objects differ is skipped with a warning, while a line that
 * does not scan ends the whole load.
 */
#include "world/StackOrder.h"

#include <algorithm>
#include <charconv>
#include <initializer_list>

#include "scenario/ScanText.h"
#include "text/Output.h"

namespace {
// Appends the numbers, each after one blank, and a line end.
void AppendNumbers(std::string& s, std::initializer_list<int> numbers) {
  char buf[16];
  for (int v : numbers) {
    s += ' ';
    // 16 bytes hold any int, so to_chars cannot run out of room here.
    s.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
  }
  s += '\n';
}
}  // namespace

std::string SaveQMapStackOrderText(const QMap& q, const std::vector<PlacedObject>& objects) {
  std::string s;
  for (const PlacedObject& o : objects) {
    if (!q.Inside(o.x, o.y)) continue;
    // Cells are indexed row by row (y * width + x); a top number of 0 means the cell has no stack.
    const uint16_t topNumber = q.TopAt(size_t(o.y) * size_t(q.Width()) + size_t(o.x));
    if (!topNumber) continue;
    // Only the object on top of a stack of two or more writes the stack.
    const QEntry& top = q.EntryAt(topNumber);
    // Every object of a stack is in `objects`, but only the top one passes, so each stack is
    // written once.
    if (top.kind != o.kind || top.id != o.id || top.next == 0) continue;
    s += "STACK:";
    AppendNumbers(s, {o.x, o.y});
    for (uint16_t e = topNumber; e; e = q.EntryAt(e).next) {
      const QEntry& entry = q.EntryAt(e);
      s += "E:";
      AppendNumbers(s, {entry.kind, entry.id, entry.effect});
    }
  }
  return s;
}

namespace {
ScanCursor TakeLine(ScanCursor& c) {
  const char* start = c.pos;
  while (c.pos < c.end && *c.pos != '\n') ++c.pos;
  ScanCursor line(start, c.pos);
  if (c.pos < c.end) ++c.pos;
  return line;
}

bool SameObjects(std::vector<QEntry> a, std::vector<QEntry> b) {
  if (a.size() != b.size()) return false;
  // Kind goes above id, and both lists are sorted, so duplicates must also match in number.
  auto key = [](const QEntry& e) { return (uint32_t(e.kind) << 16) | e.id; };
  auto less = [&](const QEntry& x, const QEntry& y) { return key(x) < key(y); };
  std::sort(a.begin(), a.end(), less);
  std::sort(b.begin(), b.end(), less);
  for (size_t i = 0; i < a.size(); ++i)
    if (key(a[i]) != key(b[i])) return false;
  return true;
}

struct PendingCell {
  int x = -1, y = -1;
  std::vector<QEntry> entries;
};
}  // namespace

bool LoadQMapStackOrderText(QMap& q, const std::string& input, std::vector<std::pair<int, int>>* changed) {
  std::string text = input;
  DropLineEndCRs(text);
  ScanCursor c(text);
  PendingCell cell;
  bool open = false;
  auto fail = [] {
    PrintLine("ERROR (LoadQMapStackOrder): Load of stack order save file failed");
    return false;
  };
  auto finish = [&] {
    if (!open) return;
    open = false;
    // Called before each new STACK line and once at the end, so a cell is applied only after all
    // its E lines are read.
    std::vector<QEntry> actual = q.Stack(cell.x, cell.y);
    if (!SameObjects(actual, cell.entries)) {
      PrintLine("WARNING (LoadQMapStackOrder): Stack at %d,%d does not match its objects; order not applied", cell.x,
                cell.y);
      return;
    }
    // Effects stay those of the objects themselves.
    for (QEntry& e : cell.entries)
      for (const QEntry& a : actual)
        if (a.kind == e.kind && a.id == e.id) e.effect = a.effect;
    q.SetStack(cell.x, cell.y, cell.entries);
    if (changed) changed->emplace_back(cell.x, cell.y);
  };
  while (!c.AtEnd()) {
    c.SkipWhite();
    if (c.AtEnd()) break;
    std::string kw;
    c.LineWord(kw, 511);
    ScanCursor line = TakeLine(c);
    if (kw == "STACK:") {
      finish();
      int32_t x = 0, y = 0;
      // Cells finished before a failure stay applied.
      if (!line.Int(x) || !line.Int(y) || !q.Inside(x, y) || q.StackSize(x, y) == 0) return fail();
      cell = PendingCell{x, y, {}};
      open = true;
    } else if (kw == "E:") {
      uint16_t kind = 0, id = 0, effect = 0;
      if (!open || !line.U16(kind) || !line.U16(id) || !line.U16(effect)) return fail();
      // Too many E lines fail here; too few only make the stack mismatch in finish.
      if (int(cell.entries.size()) >= q.StackSize(cell.x, cell.y)) return fail();
      QEntry e;
      e.kind = kind;
      e.id = id;
      e.effect = uint8_t(effect);
      cell.entries.push_back(e);
    }
  }
  finish();
  return true;
}
