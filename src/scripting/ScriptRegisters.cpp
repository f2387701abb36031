/*
 * Makes, resolves and writes as text the object references of the script registers. A script-line
 * reference keeps its list's serial and slot and looks the line up again on each use. An owned
 * object gets a new number in a table of weak pointers whenever it is written as text, and parsing
 * that text finds the object again through the table. The table and the handle counter are shared
 * by every context.
 */
#include "scripting/ScriptRegisters.h"

#include <cstdio>
#include <cstdlib>
#include <map>

#include "scripting/ScriptList.h"

namespace {
// Owned objects written into Def lines: the handle number keeps them alive
// while the text exists somewhere; entries are dropped when nothing else holds them.
std::map<uint64_t, std::weak_ptr<ScriptOwnedObject>>& OwnedTable() {
  // A function-local static, built on first use.
  static std::map<uint64_t, std::weak_ptr<ScriptOwnedObject>> table;
  return table;
}
// Handles start at 1 and only grow, so a handle number is not given out twice.
uint64_t nextHandle = 1;

bool ReadU64(const char*& p, uint64_t* out) {
  // At least one digit is needed, so an empty field between the colons fails.
  if (*p < '0' || *p > '9') return false;
  uint64_t v = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    // Stops before v * 10 + 9 could pass UINT64_MAX, so a number such as twenty nines is rejected
    // rather than wrapped.
    if (v > (UINT64_MAX - 9) / 10) return false;
    v = v * 10 + static_cast<uint64_t>(*p - '0');
  }
  *out = v;
  return true;
}
}  // namespace

ObjectRef MakeScriptLineRef(const ScriptList& list, int slot) {
  ObjectRef r;
  r.kind = ScriptObjectKind::ScriptLine;
  r.key1 = list.Serial();
  r.key2 = static_cast<uint64_t>(slot);
  return r;
}

ScriptLine* ResolveScriptLine(const ObjectRef& ref) {
  if (ref.kind != ScriptObjectKind::ScriptLine) return nullptr;
  ScriptList* list = ScriptList::FindBySerial(ref.key1);
  // The slot must be below the list's line count at the time of use, since the list may have
  // shrunk since the reference was made.
  if (!list || ref.key2 >= static_cast<uint64_t>(list->LineCount())) return nullptr;
  return list->At(static_cast<int>(ref.key2));
}

std::string ObjectRefText(const ObjectRef& ref) {
  uint64_t k1 = ref.key1, k2 = ref.key2;
  if (ref.owned) {
    // Sweep the table of entries whose objects are gone.
    for (auto it = OwnedTable().begin(); it != OwnedTable().end();)
      it = it->second.expired() ? OwnedTable().erase(it) : std::next(it);
    // Each write takes a fresh handle, so writing the same object twice gives two texts that both
    // find it; key2 is written as 0.
    k1 = nextHandle++;
    k2 = 0;
    // Only a weak pointer is stored: the table never keeps the object alive, the registers' shared
    // pointers do.
    OwnedTable()[k1] = ref.owned;
  }
  char text[80];
  // The kind is written as its enum number: a ScriptLine reference with serial 7 and slot 2
  // becomes "@4:7:2".
  std::snprintf(text, sizeof text, "@%d:%llu:%llu", static_cast<int>(ref.kind), static_cast<unsigned long long>(k1),
                static_cast<unsigned long long>(k2));
  return text;
}

bool ParseObjectRefText(const std::string& text, ObjectRef* out) {
  const char* p = text.c_str();
  if (*p++ != '@') return false;
  uint64_t kind = 0, k1 = 0, k2 = 0;
  // All three fields and both colons are needed, and any character after the last number rejects
  // the text.
  if (!ReadU64(p, &kind) || *p++ != ':' || !ReadU64(p, &k1) || *p++ != ':' || !ReadU64(p, &k2) || *p != '\0')
    return false;
  if (kind > static_cast<uint64_t>(ScriptObjectKind::Vehicle)) return false;
  ObjectRef r;
  r.kind = static_cast<ScriptObjectKind>(kind);
  // Only iterators go through the handle table, and their key2 is ignored; every other kind keeps
  // its keys for the world to check on use.
  if (r.kind == ScriptObjectKind::Iterator) {
    auto it = OwnedTable().find(k1);
    if (it == OwnedTable().end()) return false;
    r.owned = it->second.lock();
    // The lock fails once the object has been freed after its text was written.
    if (!r.owned) return false;
  } else {
    r.key1 = k1;
    r.key2 = k2;
  }
  *out = r;
  return true;
}
