#pragma once
// The reading of one object list section of a map file (used by the object
// list reader only): the state of the section and the keyword tables of the
// four kinds.
#include <memory>
#include <string>
#include <vector>

#include "data/KeywordTable.h"
#include "scenario/ScanText.h"
#include "text/Output.h"
#include "world/MapFile.h"

// "creature", "location", "vehicle" or "item" for the kind letter.
const char* ObjectKindWord(char kind);
// The rest of the current line as its own cursor; `c` moves to the start of
// the next line.
ScanCursor TakeObjectLine(ScanCursor& c);

struct ObjectListLoad {
  ObjectListLoad(ScanCursor c, char kind, int size);

  ScanCursor c;  // the file, after the keyword being read
  char kind;
  int counter = 1;  // the automatic ID counter
  LoadedObjectList out;
  std::unique_ptr<CreatureObject> creatureTemplate;  // DEFAULT:
  CreatureObject* creature = nullptr;                // the current object of each kind
  LocationObject* location = nullptr;
  VehicleObject* vehicle = nullptr;
  ItemObject* item = nullptr;
  bool nextOff = false;  // the next location starts switched off (NEXT:)
  // Records whose ID does not fit the list: kept aside so that the keywords
  // that follow stay harmless.
  std::unique_ptr<CreatureObject> scratchCreature;
  std::unique_ptr<LocationObject> scratchLocation;
  std::unique_ptr<VehicleObject> scratchVehicle;
  std::unique_ptr<ItemObject> scratchItem;

  // The ID rule of the records: 0 takes the counter; an ID not below the
  // counter moves it past that ID.
  uint16_t TakeId(uint16_t id);
  // Stores the object at its ID; an ID outside the list is reported and the
  // object kept in `scratch`. The object stored (or kept).
  template <class T, class L>
  T* Store(L& list, std::unique_ptr<T> obj, uint16_t id, std::unique_ptr<T>& scratch);
};

template <class T, class L>
T* ObjectListLoad::Store(L& list, std::unique_ptr<T> obj, uint16_t id, std::unique_ptr<T>& scratch) {
  obj->id = id;
  if (id < 1 || id > list.Size()) {
    PrintLine("ERROR (LoadObjectList): Could not load %s %d", ObjectKindWord(kind), id);
    scratch = std::move(obj);
    return scratch.get();
  }
  list.Set(id, std::move(obj));
  return list.Get(id);
}

// One keyword line: the section's state, the keyword and a cursor on the
// rest of its line. A handler that reads on past its line (a container, a
// treasure table) sets consumedLine. Handlers return false when the whole
// load fails.
struct ObjectLine {
  ObjectListLoad& load;
  const std::string& keyword;
  ScanCursor line;
  bool consumedLine = false;
};
using ObjectKeywords = KeywordTable<ObjectLine, bool>;

// What a keyword that changes the current object does without one.
enum class WithoutObject {
  Fail,    // "No <kind> defined for <keyword>", and the load fails
  Ignore,  // nothing
  Ask,     // the handler decides (the current object is null)
};

// The tables of each kind: the record keywords that make a new object, and
// the keywords that change the current object.
struct ObjectListTables {
  const ObjectKeywords& records;
  const ObjectKeywords& modifiers;
  WithoutObject without;
};
ObjectListTables CreatureListTables();
ObjectListTables LocationListTables();
ObjectListTables VehicleListTables();
ObjectListTables ItemListTables();

// Shared value readers of the keyword lines.
uint8_t LowByte(ScanCursor line);  // "%hu", low 8 bits; 0 when none
int32_t LineInt(ScanCursor line);   // "%d"; 0 when none
// A quoted text into `out`; false (out unchanged) when there is none.
bool QuotedText(ScanCursor line, OwnedText& out);
// "%hu %hu %hu %hu %hu": ID, definition ID, x, y, hit points.
void ReadVehicleLine(ScanCursor line, VehicleObject& v);
