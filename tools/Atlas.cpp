// korva-tool atlas: every map of a scenario's map set as a picture, and an
// index.html that shows them side by side with the borders, stairs and
// locations that lead from one map to another as links.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "data/PngFile.h"
#include "platform/Files.h"
#include "platform/LaunchOptions.h"
#include "text/Output.h"
#include "tools/MapPicture.h"
#include "tools/ToolCommands.h"

namespace fs = std::filesystem;

namespace {

// Printed to stderr for every argument error, with exit status 2.
const char* const kUsage =
    "usage: korva-tool atlas [--game-dir DIR] N OUT_DIR [--scale S]\n"
    "  every map of scenario N's MAPSET.dat with its objects as OUT_DIR/map<id>.png, and\n"
    "  OUT_DIR/index.html showing them side by side with the links between them\n";

// Indexed by the edge number d that BorderLinks passes to CMap::Border, going clockwise from
// north.
const char* const kDirectionNames[8] = {"north", "north-east", "east", "south-east",
                                        "south", "south-west", "west", "north-west"};

// Replaces the four characters that would end a double-quoted attribute or open a tag. Scenario
// names can then go both into the page text and into title="..." attributes.
std::string Html(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '&') out += "&amp;";
    else if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else if (c == '"') out += "&quot;";
    else out += c;
  }
  return out;
}

// Points at the figure id "map<id>" that AddMap writes, so every link jumps within the one
// index.html.
std::string MapLink(uint16_t id) {
  return "<a href=\"#map" + std::to_string(id) + "\">map " + std::to_string(id) + "</a>";
}

// The links of one map's edges and stairs.
void BorderLinks(const CMap& map, std::vector<std::string>& out) {
  for (int d = 0; d < 8; ++d) {
    const MapBorder* b = map.Border(d);
    if (!b || (d > 0 && map.borders[d] == map.borders[d - 1])) continue;
    std::string where = kDirectionNames[d];
    for (int e = d + 1; e < 8 && map.borders[e] == map.borders[d]; ++e) where += ", " + std::string(kDirectionNames[e]);
    std::string what;
    // Any other action reaches the default case, whose continue moves on to the next edge without
    // a line.
    switch (b->action) {
      case BorderActionWrap: what = "wraps round to the opposite edge"; break;
      case BorderActionExit:
        // A target map of 0 sends the party back to the map it came from rather than to a fixed
        // one.
        what = b->targetMap ? "exits to " + MapLink(b->targetMap) : "exits to the map the party came from";
        break;
      case BorderActionLink: what = "leads to " + MapLink(b->targetMap) + " at " + std::to_string(b->x) + "," + std::to_string(b->y); break;
      case BorderActionLinkWrap: what = "leads on into " + MapLink(b->targetMap); break;
      default: continue;
    }
    out.push_back("Edge " + Html(where) + ": " + what);
  }
  // Stairs whose target map is 0 get no line.
  if (map.upBorder && map.upBorder->targetMap) out.push_back("Stairs up lead to " + MapLink(map.upBorder->targetMap));
  if (map.downBorder && map.downBorder->targetMap)
    out.push_back("Stairs down lead to " + MapLink(map.downBorder->targetMap));
}

// A location's cell on the map grid, its shown name and the map it leads to.
struct LocationLink {
  int x, y;
  std::string name;
  uint16_t dest;
};

// The locations that lead to another map, named as the game names them:
// their own name, else their definition's.
std::vector<LocationLink> LocationLinks(const ScenarioArt& art, const MapObjectLists& objects) {
  std::vector<LocationLink> out;
  const LocationList* list = objects.locations.locations.get();
  // Location ids start at 1; with no location list the result is empty.
  for (int id = 1; list && id <= list->Size(); ++id) {
    const LocationObject* o = list->Get(id);
    // Skips missing locations, locations that are off, and locations with no destination map.
    if (!o || o->off || !o->destMap) continue;
    const LocationDef* def = art.defs.locations ? art.defs.locations->Find(o->defId) : nullptr;
    // The location's own name is used whenever it is set, even when empty; only an unset name
    // falls back to the definition's. An empty result becomes "location <id>".
    std::string name = o->name ? *o->name : def && def->name ? *def->name : "";
    if (name.empty()) name = "location " + std::to_string(id);
    out.push_back({o->x, o->y, name, o->destMap});
  }
  return out;
}

// "1.map" of "DATA1\1.map".
std::string FileName(const std::string& path) { return path.substr(path.find_last_of("\\/") + 1); }

// One map's figure in the index; false when it could not be drawn.
bool AddMap(ScenarioArt& art, const MapSetEntry& entry, const fs::path& outDir, double scale, std::string& html) {
  // The map is drawn with its objects' tiles, saved as map<id>.png beside index.html, and added to
  // html as a figure. The figure holds the picture, a clickable spot over each linking location,
  // and a list of all links. Every failure is printed to stderr and leaves html unchanged.
  std::unique_ptr<CMap> map = LoadScenarioMap(art, entry.id);
  const std::string id = std::to_string(entry.id);
  if (!map) {
    std::fprintf(stderr, "ERROR (atlas): Could not load map %s of %s\n", id.c_str(), art.dataDir.c_str());
    return false;
  }
  MapObjectLists objects;
  LoadMapObjects(art, entry, objects);
  // Tiles for the objects, laid out on the map's width-by-height grid, are drawn over the terrain.
  const std::vector<uint16_t> tiles = ObjectTiles(art, objects, map->Width(), map->Height());
  Picture picture;
  std::string error;
  if (!DrawMapPicture(art, *map, &tiles, picture, error)) {
    std::fprintf(stderr, "ERROR (atlas): Map %s: %s\n", id.c_str(), error.c_str());
    return false;
  }
  // Cell size in pixels is taken from the unscaled picture, before ScalePicture runs. A
  // 640-pixel-wide picture of a 40-cell map gives 16; at scale 1.5 each spot is then 24 pixels. A
  // zero-sized map gives 0 instead of dividing by zero.
  const int cellW = map->Width() ? picture.width / map->Width() : 0;
  const int cellH = map->Height() ? picture.height / map->Height() : 0;
  picture = ScalePicture(picture, scale);
  const std::string png = "map" + id + ".png";
  // The page refers to the picture by its bare name, so index.html and the pictures must stay in
  // one directory.
  if (!WritePng((outDir / png).string(), picture.width, picture.height, picture.pixels.data(), true)) {
    std::fprintf(stderr, "ERROR (atlas): Could not write %s\n", (outDir / png).string().c_str());
    return false;
  }
  // The figure id matches the anchor that MapLink and the spots point to.
  html += "<figure id=\"map" + id + "\">\n<figcaption>Map " + id + " (" + Html(FileName(entry.file)) +
          ", " + std::to_string(map->Width()) + " x " + std::to_string(map->Height()) + ")</figcaption>\n";
  // The img gets the scaled size, the same one the spot positions are computed in.
  html += "<div class=\"picture\"><img src=\"" + png + "\" width=\"" + std::to_string(picture.width) +
          "\" height=\"" + std::to_string(picture.height) + "\" alt=\"map " + id + "\">\n";
  std::vector<std::string> links;
  BorderLinks(*map, links);
  // Spots are absolutely placed inside the .picture div, which is position:relative, so they sit
  // over the image.
  for (const LocationLink& l : LocationLinks(art, objects)) {
    // The location's cell on the picture links to the map it leads to.
    const double x = l.x * cellW * scale, y = l.y * cellH * scale;
    char style[160];
    std::snprintf(style, sizeof style, "left:%.0fpx;top:%.0fpx;width:%.0fpx;height:%.0fpx", x, y, cellW * scale,
                  cellH * scale);
    html += "<a class=\"spot\" href=\"#map" + std::to_string(l.dest) + "\" style=\"" + style + "\" title=\"" +
            Html(l.name) + "\"></a>\n";
    links.push_back("Location " + Html(l.name) + " at " + std::to_string(l.x) + "," + std::to_string(l.y) +
                    " leads to " + MapLink(l.dest));
  }
  // The picture div is closed only after the spots, so they stay positioned over the image.
  html += "</div>\n<ul>\n";
  for (const std::string& link : links) html += "<li>" + link + "</li>\n";
  html += "</ul>\n</figure>\n";
  return true;
}

// A printf format whose two %s both receive the title; any literal percent sign added here would
// have to be written %%. The script writes "loaded/total" into the body's data-images-loaded
// attribute once the page has loaded.
const char* const kPageHead =
    "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>%s</title>\n<style>\n"
    "body{font-family:sans-serif;background:#222;color:#ddd}\n"
    "main{display:flex;flex-wrap:wrap;gap:24px;align-items:flex-start}\n"
    "figure{margin:0;background:#333;padding:8px}\n"
    "a{color:#9cf}\n.picture{position:relative}\n.picture img{display:block;image-rendering:pixelated}\n"
    ".spot{position:absolute;outline:2px solid #ff0;box-sizing:border-box}\n"
    "</style>\n<script>\n"
    "// Records on the page whether every picture loaded.\n"
    "window.addEventListener('load', function () {\n"
    "  var images = document.images, loaded = 0;\n"
    "  for (var i = 0; i < images.length; ++i) if (images[i].complete && images[i].naturalWidth > 0) ++loaded;\n"
    "  document.body.setAttribute('data-images-loaded', loaded + '/' + images.length);\n"
    "});\n</script></head>\n<body>\n<h1>%s</h1>\n<main>\n";

// The first bare argument is the scenario number and the second is OUT_DIR, so N must come first.
// Any other argument, a bad value, or an option without its value sets scenario to -1, which ends
// in the usage text.
int RunAtlas(int argc, char** argv) {
  std::string gameDir, outArg;
  long scenario = 0;
  double scale = 1;
  for (int i = 0; i < argc; ++i) {
    const std::string a = argv[i];
    char* end = nullptr;
    if (a == "--game-dir" && i + 1 < argc) gameDir = argv[++i];
    else if (a == "--scale" && i + 1 < argc) {
      scale = std::strtod(argv[++i], &end);
      // The negated range test also rejects a NaN scale.
      if (*end != '\0' || !(scale >= 0.05 && scale <= 16)) scenario = -1;
    } else if (scenario == 0 && a.rfind("--", 0) != 0) {
      scenario = std::strtol(a.c_str(), &end, 10);
      if (*end != '\0' || scenario < 1 || scenario > 65535) scenario = -1;
    } else if (outArg.empty() && scenario > 0 && a.rfind("--", 0) != 0) outArg = a;
    else scenario = -1;
  }
  if (scenario <= 0 || outArg.empty()) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  char cwd[4096];
  // OUT_DIR is resolved against the starting directory before the chdir below, so a relative path
  // does not end up inside the game directory. If getcwd fails, it is resolved against "".
  const fs::path outDir = PathAgainst(getcwd(cwd, sizeof cwd) ? cwd : "", outArg);
  if (!gameDir.empty() && chdir(gameDir.c_str()) != 0) {
    std::fprintf(stderr, "ERROR (atlas): Cannot enter the game directory %s\n", gameDir.c_str());
    return 2;
  }
  // Engine messages are held back while loading and drawing, then copied to stderr, so stdout
  // carries only the final summary line.
  std::string engineLines;  // loader messages go to stderr
  SetOutputCapture(&engineLines);
  ScenarioArt art;
  std::string error;
  std::vector<MapSetEntry> entries;
  const bool loaded = LoadScenarioArt(int(scenario), true, art, error);
  // When LoadScenarioArt fails, error keeps the message it set and MAPSET.dat is not read.
  if (loaded && !ListMapSetMaps(art.dataDir, entries)) error = "Could not read " + art.dataDir + "\\MAPSET.dat";
  std::error_code ec;
  // A failure here is not checked; it shows up later when the pictures or the index cannot be
  // written.
  fs::create_directories(outDir, ec);
  std::string html;
  int failed = 0;
  if (error.empty())
    for (const MapSetEntry& entry : entries) failed += !AddMap(art, entry, outDir, scale, html);
  // Capture must end before the error and summary lines below, or they would go into engineLines.
  SetOutputCapture(nullptr);
  std::fputs(engineLines.c_str(), stderr);
  if (!error.empty()) {
    std::fprintf(stderr, "ERROR (atlas): %s\n", error.c_str());
    return 1;
  }
  // The title counts only the maps that were drawn.
  const std::string title = "Scenario " + std::to_string(scenario) + ": " + std::to_string(entries.size() - failed) + " maps";
  char head[4096];
  std::snprintf(head, sizeof head, kPageHead, title.c_str(), title.c_str());
  // The index is written even when some maps failed; the exit status still reports those failures.
  if (!AWriteFileAtomic((outDir / "index.html").string(), head + html + "</main>\n</body></html>\n")) {
    std::fprintf(stderr, "ERROR (atlas): Could not write %s\n", (outDir / "index.html").string().c_str());
    return 1;
  }
  std::printf("%s: %d maps in %s\n", art.dataDir.c_str(), int(entries.size()) - failed, outDir.string().c_str());
  return failed ? 1 : 0;
}

// Makes "atlas" a command of korva-tool, with the help line shown in its command list.
ToolRegistration atlasRegistration("atlas",
                                   "atlas [--game-dir DIR] N OUT_DIR [--scale S]   every map as a picture and "
                                   "an index.html linking them by borders and locations",
                                   RunAtlas);

}  // namespace
