// Map objects from MAPSET.dat and map files; saving map tiles.
#include "graphics/MapSet.h"

#include <vector>

#include "graphics/FrameSet.h"
#include "graphics/LineScan.h"
#include "platform/Frame.h"
#include "text/Output.h"

// The scenario number is cast to uint16_t before it is formatted, so scenario 1 gives
// "save\Default1" and -1 gives "save\Default65535".
std::string SaveDirName(int scenario) { return "save\\Default" + std::to_string(uint16_t(scenario)); }

// This is the same path SaveMapToDir writes and ReadMLine tries first, so a map saved here
// replaces the scenario's cells on the next load of a map that has a MAPSET.dat section.
std::string MapSavePath(int scenario, uint16_t mapID) {
  return SaveDirName(scenario) + "\\" + std::to_string(mapID) + ".map";
}

// Inside the map the cell's own tile is returned. Outside it, the side or corner is chosen from
// the signs of x and y. For example, on a 10 x 8 map, (-1, 3) uses BorderW and (12, -2) uses
// BorderNE.
uint16_t CMap::TileOrBorder(int x, int y) const {
  const int w = Width(), h = Height();
  if (x >= 0 && y >= 0 && x < w && y < h) return Tile(x, y);
  const bool west = x < 0, east = x >= w, north = y < 0, south = y >= h;
  int direction;
  if (north) direction = west ? BorderNW : east ? BorderNE : BorderN;
  else if (south) direction = west ? BorderSW : east ? BorderSE : BorderS;
  else direction = west ? BorderW : BorderE;
  const MapBorder* b = Border(direction);
  // A missing border gives 0. So does an empty map, which also keeps the WRAP case below from
  // taking a modulo by zero.
  if (!b || w <= 0 || h <= 0) return 0;
  switch (b->fillType) {
    case BorderFillFill: return b->fillTile;
    // C++ % keeps the sign of x, so adding w and taking % again maps negatives into range. On a
    // 10-wide map, x = -1 gives ((-1 % 10) + 10) % 10 = 9, the east column.
    case BorderFillWrap: return Tile(((x % w) + w) % w, ((y % h) + h) % h);
    case BorderFillEcho:
      // ECHO repeats only the nearest edge row or column for the four sides. The corner directions
      // fall to the default and draw tile 0.
      switch (direction) {
        case BorderN: return Tile(x, 0);
        case BorderE: return Tile(w - 1, y);
        case BorderS: return Tile(x, h - 1);
        case BorderW: return Tile(0, y);
        default: return 0;
      }
    default: return 0;
  }
}

std::unique_ptr<CMap> CreateMapFromCells(int width, int height, const std::vector<uint16_t>& cells) {
  // The cell count must equal width x height exactly, so for a 3 x 2 map a 5- or 7-element vector
  // gives null.
  if (width < 1 || height < 1 || cells.size() != size_t(width) * size_t(height)) return nullptr;
  auto map = std::make_unique<CMap>();
  // Cells are 2-byte elements. Each (x, y) is taken from cells[y * width + x], so (2, 1) on a
  // 3-wide map reads cells[5].
  if (!map->cells.Init(width, height, 2)) return nullptr;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) map->SetTile(x, y, cells[size_t(y) * size_t(width) + size_t(x)]);
  return map;
}

int LoadMapCells(CBArray* cells, const std::string& path, std::string* problem) {
  // Loading goes into a local array that is swapped in only after the element-size check, so
  // `cells` keeps its old contents on any failure.
  CBArray loaded;
  if (!loaded.Load(path)) {
    if (problem) *problem = LastErrorText();
    return 0;
  }
  if (loaded.ElementSize() != 2) {
    if (problem) *problem = path + " has " + std::to_string(loaded.ElementSize()) +
                            "-byte elements; map cells have 2";
    return 0;
  }
  cells->Swap(loaded);
  return 1;
}

namespace {

// A facing read from a file into an 8-bit field: a direction 0 to 3, or 255
// to keep the current facing.
bool FacingValue(int64_t v, uint8_t* out) {
  // Only 0 to 3 and KeepFacing (255) are stored; any other value leaves *out untouched and returns
  // false.
  if ((v >= 0 && v <= 3) || v == KeepFacing) {
    *out = uint8_t(v);
    return true;
  }
  return false;
}

// The index of each word is its BorderDirection value, from N = 0 round to NW = 7, so ReadBLine
// can use the match as an index into CMap::borders.
const char* const kDirectionWords[8] = {"N", "NE", "E", "SE", "S", "SW", "W", "NW"};

// Reads the MAPSET.dat lines of one map's section into a CMap. The M: line loads the cells. The
// keywords after it fill the map or the current border (edge_) and the current stairs (stair_),
// which the latest B:, DRB:, UDB: or UDBG: line sets.
class MapSetReader {
 public:
  MapSetReader(const std::string& dataDir, const std::string& saveDir, CMap* map)
      : dataDir_(dataDir), saveDir_(saveDir), map_(map) {}

  // Returns 0 when the whole load fails.
  int ReadLines(const std::vector<std::string>& lines, bool* sectionRead) {
    // Only the first keyword of each line is acted on (see the break below). Lines before any M:
    // line and lines in other maps' sections are skipped because inSection_ is false.
    for (const std::string& line : lines) {
      LineScan scan(line);
      std::string kw;
      while (scan.Token(&kw)) {
        if (kw == "M:") {
          // A later M: line after the matching section ends the read, so only the first section
          // with this map ID is used.
          if (*sectionRead) return 1;
          uint16_t section = 0;
          if (!scan.U16(&section)) {
            PrintLine("ERROR (LoadCreateMapMS, M): Missing map ID");
            continue;  // the next token of the same line is read as a keyword
          }
          inSection_ = section == map_->mapID;
          if (inSection_) {
            *sectionRead = true;
            if (!ReadMLine(scan)) return 0;
          }
        } else if (inSection_) {
          if (!Keyword(kw, scan)) return 0;
        }
        break;
      }
    }
    return 1;
  }

 private:
  int ReadMLine(LineScan& scan) {
    std::string name;
    if (!scan.SpacedWord(&name, " ;")) name = std::to_string(map_->mapID);
    std::string savePath = saveDir_ + "\\" + std::to_string(map_->mapID) + ".map";
    std::string dataPath = dataDir_ + "\\" + name + ".map";
    std::string problem;
    // The saved copy is named by the map ID, not by the section's file name, and is tried
    // silently. Only a failure of the data file as well is reported, and it fails the whole load.
    if (!LoadMapCells(&map_->cells, savePath)) {
      if (!LoadMapCells(&map_->cells, dataPath, &problem)) {
        PrintLine("ERROR (LoadCreateMapMS, M): Could not load %s", dataPath.c_str());
        if (!problem.empty()) PrintLine("ERROR (LoadCreateMapMS, M): %s", problem.c_str());
        return 0;
      }
    }
    // The start position is optional. Without it, startX and startY stay at -1, startSet stays
    // false and 1 is still returned.
    if (!(scan.SkipSet(" ;") && scan.S16(&map_->startX) && scan.SkipSet(" ") && scan.S16(&map_->startY))) return 1;
    map_->startSet = map_->startX >= 0 && map_->startY >= 0;
    if (scan.SkipSet(" ")) {
      int64_t facing;
      // A facing that is present but out of range is reported and the previous startFacing is
      // kept. A non-numeric facing is ignored without a message.
      if (scan.Integer(&facing) && !FacingValue(facing, &map_->startFacing))
        PrintLine("ERROR (LoadCreateMapMS, M): Invalid facing %lld", static_cast<long long>(facing));
    }
    return 1;
  }

  // Keywords that change the current border need an earlier B: or DRB: line in the section.
  // Otherwise they print this error and are skipped.
  bool NeedEdge(const char* keyword) {
    if (edge_) return true;
    PrintLine("ERROR (LoadCreateMapMS, %s): Can't set border entry; border not defined", keyword);
    return false;
  }
  bool NeedStair(const char* keyword) {
    if (stair_) return true;
    PrintLine("ERROR (LoadCreateMapMS, %s): Can't set UD border entry; border not defined", keyword);
    return false;
  }

  // Unknown keywords are ignored, and every keyword returns 1, so nothing after the M: line can
  // fail the map's load.
  int Keyword(const std::string& kw, LineScan& scan) {
    if (kw == "B:") {
      ReadBLine(scan);
    } else if (kw == "BSTART:") {
      // The Y entry is read only when the X entry was read.
      if (NeedEdge("BSTART") && scan.U16(&edge_->entryX)) scan.U16(&edge_->entryY);
    } else if (kw == "BMESSAGE:") {
      if (NeedEdge("BMESSAGE")) {
        // One or more spaces, then text in double quotes; "<NULL>" is none.
        std::string text;
        bool ok = scan.SkipSet(" ") && scan.Char('"') && scan.WordUntil("\"", &text) && scan.Char('"');
        // A missing quote or missing text clears the message just as "<NULL>" does.
        edge_->hasMessage = ok && text != "<NULL>";
        edge_->message = edge_->hasMessage ? text : "";
      }
    } else if (kw == "BCSHIFT:") {
      ReadBcShift(scan);
    } else if (kw == "DOTRIGGERS") {
      if (NeedEdge("DOTRIGGERS")) edge_->flags |= BorderDoTriggers;
    } else if (kw == "CRFIRSTTURN") {
      if (NeedEdge("CRFIRSTTURN")) edge_->flags |= BorderCrFirstTurn;
    } else if (kw == "DRB:") {
      ReadDrbLine(scan);
    } else if (kw == "DR") {
      // The one keyword sets both map flags.
      map_->flags |= MapLockScreen | MapRetreatAndSplit;
    } else if (kw == "FP") {
      map_->viewMode = ViewModeFirstPerson;
    } else if (kw == "ALTSTART:") {
      int x, y;
      if (scan.Int(&x)) {
        map_->altX = int16_t(x);
        if (scan.SkipSet(" ") && scan.Int(&y)) {
          map_->altY = int16_t(y);
          int64_t facing;
          // A negative facing is skipped silently; only a non-negative value outside 0 to 3 and
          // 255 is reported.
          if (scan.SkipSet(" ") && scan.Integer(&facing) && facing >= 0 &&
              !FacingValue(facing, &map_->altFacing))
            PrintLine("ERROR (LoadCreateMapMS, ALTSTART): Invalid facing %lld",
                      static_cast<long long>(facing));
        }
      }
    } else if (kw == "GAMEDAT:") {
      std::string name;
      if (scan.SpacedWord(&name)) {
        map_->gameDataFile = name;
        map_->hasGameDataFile = true;
      }
    } else if (kw == "UDB:") {
      ReadUdbLine(scan);
    } else if (kw == "UDBG:") {
      ReadUdbgLine(scan);
    } else if (kw == "UDBMAP:") {
      if (NeedStair("UDBMAP")) scan.U16(&stair_->targetMap);
    } else if (kw == "UDBSTART:") {
      if (NeedStair("UDBSTART")) {
        uint16_t x, y;
        if (scan.U16(&x)) {
          stair_->x = int16_t(x);
          if (scan.U16(&y)) stair_->y = int16_t(y);
        }
      }
    } else if (kw == "UDBEXIT") {
      if (NeedStair("UDBEXIT")) stair_->exit = 1;
    } else if (kw == "UDCBUFFERING") {
      if (NeedStair("UDCBUFFERING")) stair_->buffering = 1;
    } else if (kw == "TEMPLATE:") {
      ApplyTemplate(scan);
    }
    return 1;
  }

  void ReadBLine(LineScan& scan) {
    // The new border becomes current even if none of the directions is valid, so later border
    // keywords then change a border that no entry holds.
    auto border = std::make_shared<MapBorder>();
    edge_ = border;
    std::string word;
    while (scan.SpacedWord(&word, " ;")) {
      if (word == "ALL") {
        for (auto& entry : map_->borders) entry = border;
        continue;
      }
      int dir = -1;
      for (int d = 0; d < 8; ++d)
        if (word == kDirectionWords[d]) dir = d;
      if (dir < 0) PrintLine("ERROR (LoadCreateMapMS, B): Invalid border %s", word.c_str());
      else map_->borders[dir] = border;  // a border left in no entry is freed
    }
    // The fill and action parts are optional. An unrecognised fill word, such as NONE, leaves
    // BorderFillNone, and an unrecognised action word, such as BLOCKED, leaves
    // BorderActionBlocked.
    if (!scan.SkipSet(" ;") || !scan.WordUntil(" ;", &word)) return;
    if (word == "FILL") {
      border->fillType = BorderFillFill;
      scan.U16(&border->fillTile);
    } else if (word == "WRAP") {
      border->fillType = BorderFillWrap;
    } else if (word == "ECHO") {
      border->fillType = BorderFillEcho;
    }
    if (!scan.SkipSet(" ;") || !scan.WordUntil(" ;", &word)) return;
    // The action's numbers stand before the next semicolon.
    std::string_view rest = scan.Rest();
    // The numbers are read only up to the next semicolon, so text after it is never taken as the
    // target map or position.
    LineScan nums(rest.substr(0, rest.find(';')));
    int64_t facing = KeepFacing;
    bool hasFacing = false;
    if (word == "WRAP") {
      border->action = BorderActionWrap;
    } else if (word == "EXIT" || word == "LINK" || word == "LINKWRAP") {
      border->action = word == "EXIT" ? BorderActionExit : word == "LINK" ? BorderActionLink
                                                                          : BorderActionLinkWrap;
      // The map, x and y must all parse before a facing is read. LINKWRAP never reads one, so its
      // facing stays KeepFacing.
      if (nums.U16(&border->targetMap) && nums.S16(&border->x) && nums.S16(&border->y) &&
          border->action != BorderActionLinkWrap)
        hasFacing = nums.Integer(&facing);
    }
    if (hasFacing && !FacingValue(facing, &border->facing))
      PrintLine("ERROR (LoadCreateMapMS, B): Invalid facing %lld", static_cast<long long>(facing));
    // A new border's entry point defaults to the map's start from the M: line. With no start
    // given, -1 becomes 65535; BSTART: can override it.
    border->entryX = uint16_t(map_->startX);
    border->entryY = uint16_t(map_->startY);
  }

  void ReadBcShift(LineScan& scan) {
    std::string word;
    if (!scan.Token(&word)) {
      PrintLine("ERROR (LoadCreateMapMS, BCSHIFT): Missing parameter");
      return;
    }
    int64_t v;
    // "ALL <n>" sets the map-wide shift. Otherwise the token itself is the number, for the current
    // border. Values are truncated to 8 bits, so 300 is stored as 44.
    if (word == "ALL") {
      if (!scan.Integer(&v)) {
        PrintLine("ERROR (LoadCreateMapMS, BCSHIFT ALL): Missing parameter");
        return;
      }
      map_->collisionShift = uint8_t(v);
      return;
    }
    LineScan number(word);
    if (!number.Integer(&v)) {
      PrintLine("ERROR (LoadCreateMapMS, BCSHIFT): Missing parameter");
      return;
    }
    if (NeedEdge("BCSHIFT")) edge_->collisionShift = uint8_t(v);
  }

  void ReadDrbLine(LineScan& scan) {
    // The current border is cleared first, so after an invalid letter the following border
    // keywords report that no border is defined.
    edge_.reset();
    std::string letter;
    if (!scan.SkipSet(" ") || scan.AtEnd()) {
      PrintLine("ERROR (LoadCreateMapMS, DRB): Invalid border %s", "");
      return;
    }
    // Only the first character after the spaces is read. For example, "DRB: E 5 7" makes an exit
    // border on the east with the E row's x, y and facing, and an entry point of (5, 7).
    letter = std::string(scan.Rest().substr(0, 1));
    scan.Char(letter[0]);
    static const struct {
      char letter;
      int dir;
      int16_t x, y;
      uint8_t facing;
    } kTable[] = {{'N', BorderN, 0, -1, 0}, {'E', BorderE, 1, 0, 1}, {'S', BorderS, 0, 1, 2},
                  {'W', BorderW, -1, 0, 3}};
    for (const auto& row : kTable) {
      if (row.letter != letter[0]) continue;
      auto border = std::make_shared<MapBorder>();
      border->action = BorderActionExit;
      border->flags = BorderDoTriggers;
      border->x = row.x;
      border->y = row.y;
      border->facing = row.facing;
      if (scan.U16(&border->entryX)) scan.U16(&border->entryY);
      map_->borders[row.dir] = border;
      edge_ = border;
      return;
    }
    PrintLine("ERROR (LoadCreateMapMS, DRB): Invalid border %s", letter.c_str());
  }

  void ReadUdbLine(LineScan& scan) {
    auto stair = std::make_shared<StairBorder>();
    stair_ = stair;
    std::string word;
    // Giving both U and D makes the up and down entries share one StairBorder, and the new stairs
    // become current even if no word is valid.
    while (scan.SpacedWord(&word)) {
      if (word == "U") map_->upBorder = stair;
      else if (word == "D") map_->downBorder = stair;
      else PrintLine("ERROR (LoadCreateMapMS, UDB): Invalid UD border %s", word.c_str());
    }
  }

  void ReadUdbgLine(LineScan& scan) {
    // This copy, with its leading spaces removed, is used only in the error message.
    std::string rest(scan.Rest());
    rest.erase(0, rest.find_first_not_of(' ') == std::string::npos ? rest.size()
                                                                    : rest.find_first_not_of(' '));
    std::string letter, target;
    if (!scan.SkipSet(" ") || !scan.WordUntil(" \t", &letter) || letter.size() != 1 ||
        (letter != "U" && letter != "D")) {
      PrintLine("ERROR (LoadCreateMapMS, UDB): Invalid UD border %s", rest.c_str());
      return;
    }
    auto stair = std::make_shared<StairBorder>();
    // The target is cut to 8 characters. EXIT marks the stairs as an exit; anything else is turned
    // into a map ID from WordValue's low 16 bits. Without a target, the map stays 0.
    if (scan.Token(&target)) {
      if (target.size() > 8) target.resize(8);
      if (target == "EXIT") stair->exit = 1;
      else stair->targetMap = uint16_t(uint64_t(WordValue(target)) & 0xFFFF);
    }
    (letter == "U" ? map_->upBorder : map_->downBorder) = stair;
    stair_ = stair;
  }

  void ApplyTemplate(LineScan& scan) {
    std::string name;
    if (!scan.SpacedWord(&name)) {
      PrintLine("ERROR (LoadCreateMapMS, TEMPLATE): Missing file param");
      return;
    }
    CBArray tmpl;
    // Templates are always read from the scenario directory, never from the save directory.
    if (!tmpl.Load(dataDir_ + "\\" + name + ".map")) {
      PrintLine("ERROR (LoadCreateMapMS, TEMPLATE): Could not load %s", name.c_str());
      return;
    }
    const CBArray& cells = map_->cells;
    // The template must match the loaded cells in width, height and element size, so it can only
    // follow a successful M: line.
    if (tmpl.Width() != cells.Width() || tmpl.Height() != cells.Height() ||
        tmpl.ElementSize() != cells.ElementSize()) {
      PrintLine("ERROR (LoadCreateMapMS, TEMPLATE): Template dims %d %d %d do not match %d %d %d",
                tmpl.Width(), tmpl.Height(), tmpl.ElementSize(), cells.Width(), cells.Height(),
                cells.ElementSize());
      return;
    }
    const uint8_t zero[2] = {0, 0};
    if (!map_->cells.OverlayFrom(tmpl, zero))
      PrintLine("ERROR (LoadCreateMapMS, TEMPLATE): Can't apply transparency map %s", name.c_str());
  }

  // These are references to the caller's strings, which must outlive the reader.
  const std::string& dataDir_;
  const std::string& saveDir_;
  CMap* map_;
  // Set true from the matching M: line until the next M: line; only while it is set are other
  // keywords applied.
  bool inSection_ = false;
  std::shared_ptr<MapBorder> edge_;
  std::shared_ptr<StairBorder> stair_;
};

}  // namespace

std::unique_ptr<CMap> LoadCreateMapMSFromDirs(const std::string& dataDir,
                                              const std::string& saveDir, uint16_t mapID) {
  std::string path = dataDir + "\\MAPSET.dat";
  std::vector<std::string> lines;
  // An unreadable MAPSET.dat gives only a debug warning and null, which LoadMapObjectFromDirs
  // takes as a cue to load the plain map file.
  if (!ReadTextLines(path, &lines)) {
    DebugPrintLine("WARNING: Could not open file: %s", path.c_str());
    return nullptr;
  }
  auto map = std::make_unique<CMap>();
  map->mapID = mapID;
  bool sectionRead = false;
  MapSetReader reader(dataDir, saveDir, map.get());
  // A failed map file in the matching section discards the partly built map.
  if (!reader.ReadLines(lines, &sectionRead)) return nullptr;
  // Without a section, the map is read from "<id>.map" in the data directory alone; the save
  // directory is not tried.
  if (!sectionRead) {
    std::string dataPath = dataDir + "\\" + std::to_string(mapID) + ".map";
    std::string problem;
    if (!LoadMapCells(&map->cells, dataPath, &problem)) {
      PrintLine("ERROR (LoadCreateMapMS): Could not load %s", dataPath.c_str());
      return nullptr;
    }
  }
  return map;
}

bool ListMapSetMaps(const std::string& dataDir, std::vector<MapSetEntry>& out) {
  out.clear();
  std::vector<std::string> lines;
  if (!ReadTextLines(dataDir + "\\MAPSET.dat", &lines)) return false;
  for (const std::string& line : lines) {
    LineScan scan(line);
    std::string kw, name;
    uint16_t id = 0;
    if (!scan.Token(&kw)) continue;
    // GAMEDAT: is attached to the most recent M: entry. Before the first one it is ignored.
    if (kw == "GAMEDAT:" && !out.empty()) {
      if (scan.SpacedWord(&name)) out.back().gameData = name;
      continue;
    }
    // M: lines without a readable ID are skipped, and a map ID that appears in several sections is
    // listed once for each.
    if (kw != "M:" || !scan.U16(&id)) continue;
    // The same reading of the name as the map's own load (ReadMLine).
    if (!scan.SpacedWord(&name, " ;")) name = std::to_string(id);
    out.push_back({id, dataDir + "\\" + name + ".map", "map" + std::to_string(id) + ".dat"});
  }
  return true;
}

std::unique_ptr<CMap> LoadCreateMapMS(int scenario, uint16_t mapID) {
  return LoadCreateMapMSFromDirs(ScenarioDirName(scenario), SaveDirName(scenario), mapID);
}

std::unique_ptr<CMap> LoadMapDirectFromDir(const std::string& dataDir, uint16_t mapID) {
  auto map = std::make_unique<CMap>();
  map->mapID = mapID;
  std::string path = dataDir + "\\" + std::to_string(mapID) + ".map";
  if (!LoadMapCells(&map->cells, path)) {
    PrintLine("ERROR: Could not load %s", path.c_str());
    return nullptr;
  }
  return map;
}

std::unique_ptr<CMap> LoadMapDirect(int scenario, uint16_t mapID) {
  return LoadMapDirectFromDir(ScenarioDirName(scenario), mapID);
}

std::unique_ptr<CMap> LoadMapObjectFromDirs(const std::string& dataDir,
                                            const std::string& saveDir, uint16_t mapID) {
  std::unique_ptr<CMap> map = LoadCreateMapMSFromDirs(dataDir, saveDir, mapID);
  // The plain load runs whenever the map-set load gives null, including when MAPSET.dat cannot be
  // read or the section's file fails to load.
  if (!map) map = LoadMapDirectFromDir(dataDir, mapID);
  return map;
}

std::unique_ptr<CMap> LoadMapObject(int scenario, uint16_t mapID) {
  return LoadMapObjectFromDirs(ScenarioDirName(scenario), SaveDirName(scenario), mapID);
}

int SaveMapToDir(const CMap* map, const std::string& saveDir) {
  // A null map fails without a message; a map with no cell data is reported.
  if (!map) return 0;
  if (!map->cells.HasData()) {
    PrintLine("ERROR (SaveMap): Could not get map array for map %d", map->mapID);
    return 0;
  }
  std::string path = saveDir + "\\" + std::to_string(map->mapID) + ".map";
  if (!map->cells.Save(path)) {
    PrintLine("ERROR (SaveMap): Could not save map %s", path.c_str());
    return 0;
  }
  return 1;
}

int SaveMap(const CMap* map, int scenario) { return SaveMapToDir(map, SaveDirName(scenario)); }

namespace {
// The keywords MapSetReader reads, in the order an author writes a section.
constexpr KeywordDoc kMapSetDocs[] = {
    {"M:", "<id> [<file>] ; <x> <y> [<facing>]",
     "starts the section of map id: its cells from <file>.map (none: <id>.map) and the start position"},
    {"B:", "<directions> ; <NONE|FILL t|WRAP|ECHO> ; <BLOCKED|WRAP|EXIT m x y [f]|LINK m x y [f]|LINKWRAP m x y>",
     "an edge border for N NE E SE S SW W NW or ALL: what is drawn beyond the edge and what crossing it does"},
    {"BSTART:", "<x> <y>", "where the party arrives when it enters this map over the current border"},
    {"BMESSAGE:", "\"<text>\"", "the text shown when the party meets the current border (\"<NULL>\": none)"},
    {"BCSHIFT:", "<shift> | ALL <shift>", "the collision shift of the current border, or with ALL of the whole map"},
    {"DOTRIGGERS", kNoValues, "an arrival over the current border checks the arrival triggers"},
    {"CRFIRSTTURN", kNoValues, "after an arrival over the current border the creatures act in the first turn"},
    {"DRB:", "<N|E|S|W> <x> <y>", "an exit border on one edge with its arrival position; it becomes current"},
    {"DR", kNoValues,
     "locks the screen to the map on arrival and asks for the group retreat threshold at map start"},
    {"FP", kNoValues, "the map is shown in first person"},
    {"ALTSTART:", "<x> <y> [<facing>]", "the alternative start position"},
    {"GAMEDAT:", "<file>", "the map's game data and object lists file (none: map<id>.dat)"},
    {"UDB:", "<U> [<D>]", "stairs up and/or down; they become the current stairs"},
    {"UDBG:", "<U|D> <EXIT|map>", "stairs that leave by the exit stack or lead to a map; they become current"},
    {"UDBMAP:", "<map>", "the map the current stairs lead to when neither location nor map data name one"},
    {"UDBSTART:", "<x> <y>", "where the party arrives on this map by the current stairs"},
    {"UDBEXIT", kNoValues, "using the current stairs clears the deepest exit"},
    {"UDCBUFFERING", kNoValues, "using the current stairs buffers the map left on condition"},
    {"TEMPLATE:", "<file>", "lays a template map over the map's cells"},
};
}  // namespace

// A single table documents every keyword of MAPSET.dat.
std::vector<KeywordTableDocs> MapSetKeywordTables() { return {{"MAPSET.dat", "map sections (M:)", kMapSetDocs}}; }
