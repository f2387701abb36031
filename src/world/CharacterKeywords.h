#pragma once
// The keyword lines of the !GENERAL and !CHARACTER sections of a character
// file (used by the character file reader only).
#include <string>
#include <vector>

#include "data/KeywordTable.h"
#include "scenario/ScanText.h"
#include "world/CharacterFile.h"

// The section a line stands in.
enum class PCSection { None, General, Character, Inventory };

// Reads one keyword line of the section into `pc`; `line` is the rest of the
// line. Unknown keywords (and every keyword outside the two sections) are
// passed over. False when the whole load fails.
bool ReadPCKeyword(PCSection section, PCRecord& pc, const std::string& keyword, ScanCursor& line,
                   std::string* scenarioId);
