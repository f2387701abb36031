// The command table of a running game: every game command has a handler.
#include <gtest/gtest.h>

#include "play/scripts/PlayCommands.h"
#include "scripting/ScriptCommands.h"

namespace {
TEST(PlayCommandTable, EveryGameCommandHasAHandler) {
  CommandTable table;
  AddPlayCommands(table);
  // From CMessage to Party; 99 has no word, and Test is refused when run.
  for (uint16_t id = cmd::CMessage; id < cmd::LastCommand; ++id) {
    if (id == 99) continue;
    EXPECT_NE(table.Find(id), nullptr) << id << " " << ScriptCommandName(id);
  }
}
}  // namespace
