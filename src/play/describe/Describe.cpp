/*
 * Builds the plain-text descriptions that the describe keys print: the active character's status,
 * the cell underfoot and its four neighbours, the creatures and items nearby, and the exits of the
 * map. CellText is the shared building block; it joins a cell's tile name, object names, whether
 * it is blocked and whether an exit lies there, and it describes a cell off the map by the border
 * crossed to reach it. The near and exit lists are gathered as Found entries and stable-sorted by
 * distance. DescribeKey picks one describer from the key and Control, prints its lines and takes
 * no turn.
 */
#include "play/describe/Describe.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "graphics/SightLines.h"
#include "graphics/TileSet.h"
#include "platform/Keys.h"
#include "play/ActionCommands.h"
#include "play/Combat.h"
#include "play/Game.h"
#include "play/movement/Movement.h"
#include "play/StatusSidebar.h"
#include "scenario/Keywords.h"
#include "text/Output.h"

namespace {

// Half the side of the square that DescribeKey searches for the near list; a dark map cuts it to
// 1.
constexpr int NearRadius = 8;

// The cast to unsigned char keeps tolower defined for char values above 127.
std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Empty when there is no map or tile set, or the tile is unknown or has no name.
std::string TileName(const CGame& game, int x, int y) {
  if (!game.map || !game.displays_.tiles) return {};
  const CTile* tile = game.displays_.tiles->Find(game.map->Tile(x, y));
  return tile && tile->Name() ? tile->Name() : "";
}

bool Inside(const CGame& game, int x, int y) {
  return game.map && x >= 0 && y >= 0 && x < game.map->Width() && y < game.map->Height();
}

// The names of the objects on a cell, top first.
std::vector<std::string> ObjectNames(const CGame& game, int x, int y) {
  // Entries whose name comes back empty are skipped; an empty list when the object map is missing
  // or the cell lies outside it.
  std::vector<std::string> names;
  if (!game.qmap || !game.qmap->Inside(x, y)) return names;
  for (const QEntry& e : game.qmap->Stack(x, y)) {
    std::string name = ObjectEntryName(game, e);
    if (!name.empty()) names.push_back(name);
  }
  return names;
}

// A location counts as an exit when it has a destination map or has flag bit 2 set.
bool LeadsElsewhere(const LocationObject& loc) { return loc.destMap != 0 || (loc.flags & 2) != 0; }

bool ExitAt(const CGame& game, int x, int y) {
  if (!game.locations) return false;
  // Location IDs run from 1 to Size, and an empty slot is skipped, so each call is a linear scan
  // of all locations.
  for (int id = 1; id <= game.locations->Size(); ++id) {
    const LocationObject* loc = game.locations->Get(id);
    if (loc && loc->x == x && loc->y == y && LeadsElsewhere(*loc)) return true;
  }
  return false;
}

// The border crossed by stepping off the map at (x, y).
const MapBorder* BorderBeyond(const CGame& game, int x, int y) {
  // Only called for a cell off the map; north, south and west are tested in that order, so a
  // corner such as (-1, -1) reads as the north border.
  const int h = game.map->Height();
  const int direction = y < 0 ? BorderN : y >= h ? BorderS : x < 0 ? BorderW : BorderE;
  return game.map->Border(direction);
}

bool BorderLeads(const MapBorder* b) {
  // Exit, link and link-wrap borders lead away; a plain wrap is worded apart by CellText, and a
  // missing border counts as blocked.
  return b && (b->action == BorderActionExit || b->action == BorderActionLink || b->action == BorderActionLinkWrap);
}

std::string CellText(const CGame& game, int x, int y) {
  if (!Inside(game, x, y)) {
    const MapBorder* b = BorderBeyond(game, x, y);
    if (b && b->action == BorderActionWrap) return "the map goes on round the other side";
    return BorderLeads(b) ? "the edge of the map, it leads away" : "the edge of the map, blocked";
  }
  // Gives text such as "grass, Goblin, blocked, an exit"; the player's own cell skips the blocked
  // or open word.
  std::string text = TileName(game, x, y);
  for (const std::string& name : ObjectNames(game, x, y)) text += (text.empty() ? "" : ", ") + name;
  if (text.empty()) text = "nothing";
  if (x != game.playerX || y != game.playerY) text += CellBlocked(game, x, y) ? ", blocked" : ", open";
  if (ExitAt(game, x, y)) text += ", an exit";
  return text;
}

// One line of the near or exit list and its sort key.
struct Found {
  int distance;
  std::string text;
};

void SortByDistance(std::vector<Found>& found) {
  // The sort is stable, so entries at the same distance keep their scan order: creatures before
  // items, locations before map edges.
  std::stable_sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.distance < b.distance; });
}

bool InSight(const CGame& game, int x, int y) {
  // With no tile set, every cell counts as in sight; otherwise the line from the player to the
  // cell must be clear.
  if (!game.displays_.tiles) return true;
  int result = LineClear;
  CheckMapLine(&result, *game.map, *game.displays_.tiles, game.playerX, game.playerY, x, y);
  return result == LineClear;
}

const char* Attitude(const CreatureObject& c) {
  // The ally test comes first, so an ally reads "ally" whatever its state.
  if (IsAlly(c)) return "ally";
  return IsHostileState(c.state) ? "hostile" : "peaceful";
}

}  // namespace

// For example (3, -1) gives "3 east 1 north", and (0, 0) gives "here".
std::string OffsetText(int dx, int dy) {
  std::string text;
  if (dx) text += std::to_string(std::abs(dx)) + (dx > 0 ? " east" : " west");
  if (dy) text += (text.empty() ? "" : " ") + std::to_string(std::abs(dy)) + (dy > 0 ? " south" : " north");
  return text.empty() ? "here" : text;
}

std::vector<std::string> DescribeStatus(const CGame& game) {
  if (!game.pc) return {"No character"};
  const PCRecord& pc = *game.pc;
  std::vector<std::string> lines;
  const std::string name = pc.def.name ? *pc.def.name : "";
  // Food and gold are the counts of carried items of those types, not fields of the record.
  lines.push_back("Hit points " + std::to_string(pc.body.hp) + " of " + std::to_string(pc.def.maxHp) +
                  ", food " + std::to_string(CountItemsOfType(game, ItemTypeFood)) + ", experience " +
                  std::to_string(pc.xp) + ", gold " + std::to_string(CountItemsOfType(game, ItemTypeCurrency)));
  std::string light = game.world.lightPoints > 0 ? "light " + std::to_string(game.world.lightPoints)
                                                  : std::string(game.dark ? "no light, dark" : "no light");
  static const char* const winds[6] = {"none", "north", "east", "south", "west", "calm"};
  // The bound keeps the index inside the six wind names, and the wind shows only when the scenario
  // enables it.
  if (game.scenario.config.wind && game.currentWind <= 5) light += std::string(", wind ") + winds[game.currentWind];
  lines.push_back(light);
  std::string conditions;
  // The conditions are listed in this fixed order and joined with commas; none gives "no
  // conditions".
  const struct {
    bool in;
    const char* word;
  } states[] = {
      {pc.body.sleepEffect != 0, "asleep"},
      {pc.body.poisonEffect != 0, "poisoned"},
      {pc.body.moveImmobile != 0, "legs paralysed"},
      {pc.body.attackImmobile != 0, "arms paralysed"},
      {pc.body.delay != 0, "delayed"},
  };
  for (const auto& s : states)
    if (s.in) conditions += (conditions.empty() ? "" : ", ") + std::string(s.word);
  lines.push_back("Active: " + (name.empty() ? std::string("the character") : name) + ", " +
                  (conditions.empty() ? "no conditions" : conditions));
  return lines;
}

std::vector<std::string> DescribeHere(const CGame& game) {
  if (!game.map) return {"No map"};
  const int x = game.playerX, y = game.playerY;
  // Neighbours may lie off the map; CellText then describes the border instead.
  return {"Here: " + CellText(game, x, y), "North: " + CellText(game, x, y - 1),
          "East: " + CellText(game, x + 1, y), "South: " + CellText(game, x, y + 1),
          "West: " + CellText(game, x - 1, y)};
}

std::vector<std::string> DescribeNear(const CGame& game, int radius) {
  std::vector<Found> found;
  if (!game.map) return {"No map"};
  // In the dark, only the player's cell and the adjacent ones are listed.
  if (game.dark) radius = std::min(radius, 1);
  auto consider = [&](int x, int y, std::string text) {
    const int dx = x - game.playerX, dy = y - game.playerY;
    // The range test is a square on both axes, but the sort key is CellDistance; cells outside the
    // map or out of sight are dropped.
    if (std::abs(dx) > radius || std::abs(dy) > radius || !Inside(game, x, y) || !InSight(game, x, y)) return;
    found.push_back({CellDistance(std::abs(dx), std::abs(dy)), text + ", " + OffsetText(dx, dy)});
  };
  if (game.creatures)
    for (int id = 1; id <= game.creatures->Size(); ++id)
      if (const CreatureObject* c = game.creatures->Get(id); c && c->x >= 0)
        consider(c->x, c->y, std::string(CreatureName(*c)) + "|" + Attitude(*c));
  if (game.items)
    for (int id = 1; id <= game.items->Size(); ++id)
      if (const ItemObject* it = game.items->Get(id); it && it->x >= 0 && it->def && it->def->name)
        consider(it->x, it->y, *it->def->name);
  SortByDistance(found);
  std::vector<std::string> lines;
  for (Found& f : found) {
    // A creature's attitude goes last: "Goblin, 3 east 1 north, hostile".
    const size_t bar = f.text.find('|');
    if (bar != std::string::npos) {
      const size_t comma = f.text.find(", ", bar);
      f.text = f.text.substr(0, bar) + f.text.substr(comma) + ", " + f.text.substr(bar + 1, comma - bar - 1);
    }
    lines.push_back(f.text);
  }
  if (lines.empty()) lines.push_back("Nothing near");
  return lines;
}

// Unlike the near list, exits have no range or sight limit: every location that leads away, plus
// each map edge whose border leads away.
std::vector<std::string> DescribeExits(const CGame& game) {
  std::vector<Found> found;
  if (!game.map) return {"No map"};
  if (game.locations)
    for (int id = 1; id <= game.locations->Size(); ++id) {
      const LocationObject* loc = game.locations->Get(id);
      if (!loc || loc->x < 0 || !LeadsElsewhere(*loc)) continue;
      const int dx = loc->x - game.playerX, dy = loc->y - game.playerY;
      std::string name = LocationDisplayName(*loc);
      found.push_back({CellDistance(std::abs(dx), std::abs(dy)),
                       (name.empty() ? std::string("An exit") : name) + ", " + OffsetText(dx, dy)});
    }
  static const struct {
    int direction;
    const char* edge;
  } edges[] = {{BorderN, "north"}, {BorderE, "east"}, {BorderS, "south"}, {BorderW, "west"}};
  for (const auto& e : edges) {
    if (!BorderLeads(game.map->Border(e.direction))) continue;
    const int w = game.map->Width(), h = game.map->Height();
    // The distance is the number of steps needed to leave the map; with a width of 20 and playerX
    // 17, the east edge is 3 steps away.
    const int distance = e.direction == BorderN ? game.playerY + 1
                         : e.direction == BorderS ? h - game.playerY
                         : e.direction == BorderW ? game.playerX + 1
                                                  : w - game.playerX;
    found.push_back({distance, std::string("The ") + e.edge + " edge, " + std::to_string(distance) + " " + e.edge});
  }
  SortByDistance(found);
  std::vector<std::string> lines;
  for (const Found& f : found) lines.push_back(f.text);
  if (lines.empty()) lines.push_back("No exits known on this map");
  return lines;
}

std::string DescribeOffset(const CGame& game, int dx, int dy) {
  int x = 0, y = 0;
  // CellAt turns the offset from the player into a cell; when it fails, the offset is worded as
  // the edge of the map.
  if (!CellAt(game, dx, dy, &x, &y)) return OffsetText(dx, dy) + ": the edge of the map";
  return OffsetText(dx, dy) + ": " + CellText(game, x, y);
}

// Names the top object first, then the tile, both lowercased; only an object name gets "the" in
// front of it.
std::string BlockedReason(const CGame& game, int x, int y) {
  if (!Inside(game, x, y)) return "the edge of the map";
  const std::vector<std::string> names = ObjectNames(game, x, y);
  if (!names.empty()) return "the " + Lower(names.front());
  const std::string tile = TileName(game, x, y);
  return tile.empty() ? "something in the way" : Lower(tile);
}

bool IsDescribeKey(int key, bool ctrl) {
  // F7 counts with or without Control (exits or near); F5 and F6 count only without it.
  return key == keys::F7 || (!ctrl && (key == keys::F5 || key == keys::F6));
}

CommandResult DescribeKey(CGame& game, int key, bool ctrl) {
  // Control+F7 lists the exits and F7 alone the near things; the printed heading matches the list
  // chosen.
  const bool exits = key == keys::F7 && ctrl;
  PrintLine(exits ? "EXITS" : key == keys::F5 ? "STATUS" : key == keys::F6 ? "HERE" : "NEAR");
  const std::vector<std::string> lines = exits             ? DescribeExits(game)
                                         : key == keys::F5 ? DescribeStatus(game)
                                         : key == keys::F6 ? DescribeHere(game)
                                                           : DescribeNear(game, NearRadius);
  for (const std::string& line : lines) PrintLine("%s", line.c_str());
  // No time passes, so FinishCommand shows the prompt after the lines.
  return CommandResult::NoTurn;
}
