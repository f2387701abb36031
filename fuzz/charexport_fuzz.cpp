// Runs the import of an exported character (the character menu's "load
// current character") over arbitrary bytes in a small scenario with a
// scenario identifier, classes and complex spells: a character that
// imports is bound to the scenario, its known spells are read and checked,
// and exporting it again gives a file that imports to the same text.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "FuzzTempDir.h"
#include "platform/Files.h"
#include "play/Game.h"
#include "play/party/PartySetup.h"
#include "play/powers/KnownSpells.h"
#include "text/Output.h"

namespace {
CGame* Scenario() {
  static CGame* game = [] {
    if (chdir(FuzzTempDir().c_str()) != 0) return static_cast<CGame*>(nullptr);
    AMakeDir("DATA1");
    AMakeDir("save");
    AWriteFileAtomic("DATA1\\scenario.dat", "QUORVELLIAN914 DATA V1\nSTARTMAP 1\nSCENARIOID fuzz\nPARTY 2\n");
    AWriteFileAtomic("DATA1\\classes.dat",
                     "QUORVELLIAN914 DATA V1\nLIST: 1\nC: 1 Mage 0 100\nSPELLS: 2 1 2\n"
                     "RACES\nLIST: 1\nC: 1 Elf 0 0\nGENDER\nLIST: 1\nC: 1 Any 0 0\nEND\n");
    AWriteFileAtomic("DATA1\\cspells.dat",
                     "QUORVELLIAN914 DATA V1\nLIST: 2\nSPELL: 1 \"Light\"\nSP: 2\nSPELL: 2 \"Fire\"\nSP: 6\n");
    AWriteFileAtomic("DATA1\\objdefs.dat", "QUORVELLIAN914 DATA V1\nILIST: 2\nI: 1 \"Coin\" 1 CURRENCY 1\nEND\n");
    static CGame g;
    static CGameUIControl control;
    g.Initialize(&control, 1, GameDisplays{});
    return &g;
  }();
  return game;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::string sink;
  SetOutputCapture(&sink);
  CGame* game = Scenario();
  if (game) {
    FuzzWriteFile(FuzzTempDir() + "/save/in.dat", data, size);
    const char* why = nullptr;
    if (std::unique_ptr<PCRecord> rec = ImportCharacter(*game, "save\\in.dat", &why)) {
      for (uint16_t spell : KnownSpells(*rec)) VerifyCSpell(*game, *rec, spell);
      const std::string once = SavePCText(*rec, game->scenario.defs.items.get(), "fuzz");
      AWriteFileAtomic("save\\out.dat", once);
      std::unique_ptr<PCRecord> again = ImportCharacter(*game, "save\\out.dat", &why);
      if (!again || SavePCText(*again, game->scenario.defs.items.get(), "fuzz") != once) __builtin_trap();
    } else if (!why) {
      __builtin_trap();  // a refusal always says why
    }
  }
  sink.clear();
  SetOutputCapture(nullptr);
  return 0;
}
