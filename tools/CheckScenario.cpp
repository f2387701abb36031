// korva-tool check [--game-dir DIR] N: loads scenario N as the engine does and
// lists every error and warning with the file and line it came from.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "data/BArray.h"
#include "graphics/MapSet.h"
#include "platform/Files.h"
#include "platform/VirtualAudio.h"
#include "play/trade/TradeTables.h"
#include "scenario/LoadReport.h"
#include "scenario/Scenario.h"
#include "scenario/ScenarioFiles.h"
#include "scenario/SoundSet.h"
#include "text/Output.h"
#include "tools/CheckMaps.h"
#include "tools/CheckScripts.h"
#include "tools/CheckSpace.h"
#include "tools/CheckVehicles.h"
#include "tools/ToolCommands.h"
#include "ui/KeyMap.h"
#include "ui/MainConfig.h"
#include "world/SaveConversion.h"

namespace {
struct CheckLog {
  int errors = 0;
  int warnings = 0;
};

void OnMessage(void* user, const LoadMessage& m) {
  CheckLog& log = *static_cast<CheckLog*>(user);
  if (m.text.compare(0, 5, "ERROR") == 0)
    ++log.errors;
  else if (m.text.compare(0, 7, "WARNING") == 0)
    ++log.warnings;
  else
    return;
  if (m.file.empty())
    std::printf("%s\n", m.text.c_str());
  else if (m.line > 0)
    std::printf("%s:%d: %s\n", m.file.c_str(), m.line, m.text.c_str());
  else
    std::printf("%s: %s\n", m.file.c_str(), m.text.c_str());
}

// A problem the game would pass over in silence, reported with its file.
void Report(CheckLog& log, const std::string& file, const std::string& text) {
  FlushLoadMessages();
  ++log.errors;
  std::printf("%s: %s\n", file.c_str(), text.c_str());
}

// The files the game reads besides the definitions: a directory where a
// file belongs, main.cfg (its includes among them), and every map of
// MAPSET.dat, whose declared size its data must fill and whose game data
// file must be a file (or absent).
void CheckGameFiles(CheckLog& log, const std::string& dir, int n) {
  for (const char* name : {"scenario.dat", "main.cfg", "MAPSET.dat"})
    if (ADirExists(dir + "\\" + name)) Report(log, dir + "\\" + name, "ERROR: A directory, not a file");
  const std::string cfg = dir + "\\main.cfg";
  if (AFileExists(cfg)) {
    LoadSite site(cfg);
    MainConfig config;
    const int before = log.errors;
    const bool read = ReadMainConfigFile(config, cfg, n) != 0;
    FlushLoadMessages();
    if (!read && log.errors == before) ScenarioMessage("ERROR (ReadMainConfigFile): Could not read %s", cfg.c_str());
  }
  std::vector<MapSetEntry> maps;
  if (!ListMapSetMaps(dir, maps)) return;
  for (const MapSetEntry& m : maps) {
    // The game data file: a directory there would pass for a map without
    // game data (no scripts, no saving).
    const std::string gameData = dir + "\\" + m.gameData;
    if (!IsConfinedName(m.gameData))
      Report(log, dir + "\\MAPSET.dat", "ERROR (Map " + std::to_string(m.id) + "): Invalid game data file name: " +
                                             m.gameData);
    else if (ADirExists(gameData))
      Report(log, gameData, "ERROR: A directory, not a map file");
    if (ADirExists(m.file)) {
      Report(log, m.file, "ERROR: A directory, not a map file");
      continue;
    }
    CBArray cells;
    std::string problem;
    if (!LoadMapCells(&cells, m.file, &problem)) Report(log, m.file, "ERROR (Map " + std::to_string(m.id) + "): " + problem);
  }
}

template <class T>
int Used(const std::unique_ptr<DefTable<T>>& t) {
  return t ? t->CountUsed() : 0;
}

int RunCheck(int argc, char** argv) {
  const char* gameDir = nullptr;
  const char* number = nullptr;
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], "--game-dir") == 0 && i + 1 < argc)
      gameDir = argv[++i];
    else if (!number && argv[i][0] != '-')
      number = argv[i];
    else {
      std::fprintf(stderr, "usage: korva-tool check [--game-dir DIR] N\n");
      return 2;
    }
  }
  char* end = nullptr;
  long n = number ? std::strtol(number, &end, 10) : -1;
  if (!number || *end != '\0' || n < 0 || n > 65535) {
    std::fprintf(stderr, "usage: korva-tool check [--game-dir DIR] N\n");
    return 2;
  }
  if (gameDir && ::chdir(gameDir) != 0) {
    std::fprintf(stderr, "korva-tool check: cannot enter %s\n", gameDir);
    return 2;
  }
  const std::string dir = "DATA" + std::to_string(n);
  if (!ADirExists(dir)) {
    std::fprintf(stderr, "korva-tool check: no scenario directory %s\n", dir.c_str());
    return 2;
  }

  CheckLog log;
  std::string printed;  // the engine's own lines, handed over with their place
  SetOutputCapture(&printed);
  SetLoadMessageListener(OnMessage, &log, &printed);
  if (!AFileExists(dir + "\\scenario.dat") && !AFileExists(dir + "\\scenario1.dat")) {
    ++log.warnings;
    std::printf("%s\\scenario.dat: WARNING: no scenario.dat or scenario1.dat, defaults used\n", dir.c_str());
  }
  ScenarioData s;
  TradeTables trade;  // stores and treasure tables, as the game loads them
  ScenarioLoadHooks hooks;
  SetTradeLoadHooks(hooks, trade);
  LoadScenario(s, int(n), &hooks);
  // The key map is read when a game starts; unknown command words, which the
  // game binds as illegal commands, are worth a warning here.
  const std::string keymap = dir + "\\keymap.dat";
  if (AFileExists(keymap)) {
    std::unique_ptr<std::vector<KeyDef>> defs = LoadKeymap(keymap, true);
    std::unique_ptr<CKeyMap> general, priority;
    if (defs) CreateKMLists(defs.get(), &general, &priority);
  }
  // The save conversion list is read only when an old save is converted:
  // every block of it is checked here.
  const std::string saveconv = dir + "\\saveconv.dat";
  std::string saveconvText;
  if (AFileExists(saveconv) && ReadScenarioText(saveconv, saveconvText)) CheckSaveConvText(saveconvText, saveconv);
  FlushLoadMessages();
  // The sound set with its wave files, on a device that plays nothing.
  VirtualAudioDevice audio;
  LoadCreateSoundSet(&audio, dir, "SSET.dat");
  CheckGameFiles(log, dir, int(n));
  SetLoadMessageListener(nullptr, nullptr, nullptr);
  SetOutputCapture(nullptr);
  CheckVehicleNumbers(dir, &log.warnings);
  CheckScenarioScripts(dir, uint16_t(n), &log.errors, &log.warnings);
  CheckScenarioMaps(dir, s, &log.errors, &log.warnings);
  CheckScenarioSpace(dir, int(n), s, &log.errors, &log.warnings);

  std::printf("%s: %d error%s, %d warning%s; definitions: %d creature, %d NPC, %d location, %d vehicle, %d item\n",
              dir.c_str(), log.errors, log.errors == 1 ? "" : "s", log.warnings, log.warnings == 1 ? "" : "s",
              Used(s.defs.creatures), Used(s.defs.npcs), Used(s.defs.locations), Used(s.defs.vehicles),
              Used(s.defs.items));
  return log.errors ? 1 : 0;
}

ToolRegistration checkRegistration("check", "check [--game-dir DIR] N   load scenario N and list its errors",
                                   RunCheck);
}  // namespace
