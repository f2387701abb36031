// korva-tool map2png: one map of a scenario as one picture.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "data/PngFile.h"
#include "platform/LaunchOptions.h"
#include "text/Output.h"
#include "tools/MapPicture.h"
#include "tools/ToolCommands.h"

namespace {

const char* const kUsage =
    "usage: korva-tool map2png [--game-dir DIR] N MAP OUT.png [--objects] [--scale S]\n"
    "  the whole map MAP of scenario N drawn with its overhead tile set (animation phase 0);\n"
    "  --objects adds the creatures, items, vehicles and locations of its map file;\n"
    "  --scale S draws every pixel as S x S (0.05 to 16; below 1 shrinks)\n";

// Scenario and map stay long until ParseArgs has checked them against 1..65535, so the uint16_t
// casts later cannot wrap.
struct Map2PngArgs {
  std::string gameDir;
  long scenario = 0, map = 0;
  std::string out;
  bool objects = false;
  double scale = 1;
};

// Parses every element from argv[0] on; options may appear between the positionals. An unknown
// "--" word, or an option with no value after it, fails the parse.
bool ParseArgs(int argc, char** argv, Map2PngArgs& a) {
  int positional = 0;
  for (int i = 0; i < argc; ++i) {
    const std::string arg = argv[i];
    char* end = nullptr;
    if (arg == "--game-dir" && i + 1 < argc) {
      a.gameDir = argv[++i];
    } else if (arg == "--objects") {
      a.objects = true;
    } else if (arg == "--scale" && i + 1 < argc) {
      a.scale = std::strtod(argv[++i], &end);
      // Trailing text after the number fails, and the negated range test also rejects NaN.
      if (*end != '\0' || !(a.scale >= 0.05 && a.scale <= 16)) return false;
    } else if (arg.rfind("--", 0) == 0) {
      return false;
    } else if (positional == 0 || positional == 1) {
      const long v = std::strtol(arg.c_str(), &end, 10);
      // The whole argument must be a decimal in 1..65535: "7x" and "0" both fail.
      if (*end != '\0' || v < 1 || v > 65535) return false;
      (positional++ == 0 ? a.scenario : a.map) = v;
    } else if (positional++ == 2) {
      a.out = arg;
    } else {
      return false;
    }
  }
  // Exactly three positionals are needed; a fourth has already failed above.
  return positional == 3;
}

// Engine messages (loader errors) go to stderr.
struct MessagesToStderr {
  // Engine output is collected for the object's lifetime and written to stderr when it is
  // destroyed, so captured loader lines come after any error this tool printed itself.
  std::string text;
  MessagesToStderr() { SetOutputCapture(&text); }
  ~MessagesToStderr() {
    SetOutputCapture(nullptr);
    std::fputs(text.c_str(), stderr);
  }
};

int Map2Png(int argc, char** argv) {
  Map2PngArgs a;
  // Exit codes: 2 for bad arguments or game directory, 1 when loading, drawing or writing fails, 0
  // on success.
  if (!ParseArgs(argc, argv, a)) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  char cwd[4096];
  // The output path is resolved against the starting directory before any chdir, so a relative
  // OUT.png lands where the tool was started; if getcwd fails, an empty base is used.
  const std::string out = PathAgainst(getcwd(cwd, sizeof cwd) ? cwd : "", a.out);
  if (!a.gameDir.empty() && chdir(a.gameDir.c_str()) != 0) {
    std::fprintf(stderr, "ERROR (map2png): Cannot enter the game directory %s\n", a.gameDir.c_str());
    return 2;
  }
  MessagesToStderr messages;
  ScenarioArt art;
  std::string error;
  if (!LoadScenarioArt(int(a.scenario), a.objects, art, error)) {
    std::fprintf(stderr, "ERROR (map2png): %s\n", error.c_str());
    return 1;
  }
  std::vector<MapSetEntry> entries;
  ListMapSetMaps(art.dataDir, entries);
  // A map missing from the map set falls back to reading its objects from map<id>.dat; a listed
  // entry replaces this default.
  MapSetEntry entry{uint16_t(a.map), "", "map" + std::to_string(a.map) + ".dat"};
  for (const MapSetEntry& e : entries)
    if (e.id == a.map) entry = e;
  // The map itself is loaded by ID, whatever entry was found.
  std::unique_ptr<CMap> map = LoadScenarioMap(art, uint16_t(a.map));
  if (!map) {
    std::fprintf(stderr, "ERROR (map2png): Could not load map %ld of %s\n", a.map, art.dataDir.c_str());
    return 1;
  }
  std::vector<uint16_t> objectTiles;
  if (a.objects) {
    MapObjectLists objects;
    LoadMapObjects(art, entry, objects);
    objectTiles = ObjectTiles(art, objects, map->Width(), map->Height());
  }
  Picture picture;
  // Without --objects a null grid is passed, so no overlay is created.
  if (!DrawMapPicture(art, *map, a.objects ? &objectTiles : nullptr, picture, error)) {
    std::fprintf(stderr, "ERROR (map2png): %s\n", error.c_str());
    return 1;
  }
  picture = ScalePicture(picture, a.scale);
  if (!WritePng(out, picture.width, picture.height, picture.pixels.data(), true)) {
    std::fprintf(stderr, "ERROR (map2png): Could not write %s (%d x %d pixels)\n", out.c_str(), picture.width,
                 picture.height);
    return 1;
  }
  return 0;
}

ToolRegistration map2png("map2png",
                         "map2png [--game-dir DIR] N MAP OUT.png [--objects] [--scale S]   a whole map "
                         "as one picture, drawn with the scenario's tile set",
                         Map2Png);

}  // namespace
