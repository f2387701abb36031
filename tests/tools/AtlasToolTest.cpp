// korva-tool atlas writes every map of the map set as a picture and an
// index.html that links the maps by their borders, stairs and locations.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "ToolRun.h"
#include "graphics/MapSet.h"

using namespace tooltest;

namespace {

std::vector<MapSetEntry> DemoMaps() {
  std::vector<MapSetEntry> maps;
  EXPECT_TRUE(ListMapSetMaps((DemoDir() / "DATA1").string(), maps));
  return maps;
}

std::set<std::string> Matches(const std::string& text, const std::regex& re) {
  std::set<std::string> out;
  for (std::sregex_iterator it(text.begin(), text.end(), re), end; it != end; ++it) out.insert((*it)[1].str());
  return out;
}

// What headless chromium makes of the page: the page's own script records
// how many of its pictures loaded. Empty when chromium is not installed.
std::string BrowserView(const fs::path& page, const fs::path& profile) {
  if (std::system("command -v chromium > /dev/null 2>&1") != 0) return "";
  const std::string command = "chromium --headless --disable-gpu --no-sandbox --user-data-dir='" +
                              profile.string() + "' --dump-dom 'file://" + page.string() + "' 2>/dev/null";
  std::string out;
  FILE* p = popen(command.c_str(), "r");
  if (!p) return out;
  char buffer[4096];
  while (std::fgets(buffer, sizeof buffer, p)) out += buffer;
  pclose(p);
  return out;
}

}  // namespace

TEST(Atlas, EveryMapHasAPictureAndEveryLinkATarget) {
  ScratchGame out;
  const ToolResult r = RunTool("atlas --game-dir '" + DemoDir().string() + "' 1 '" + out.Dir().string() + "'");
  ASSERT_EQ(r.status, 0) << r.out;
  const std::vector<MapSetEntry> maps = DemoMaps();
  ASSERT_FALSE(maps.empty());
  EXPECT_NE(r.out.find("DATA1: " + std::to_string(maps.size()) + " maps in "), std::string::npos) << r.out;
  const std::string page = ReadAll(out.Dir() / "index.html");
  std::set<std::string> ids;
  for (const MapSetEntry& m : maps) {
    const std::string id = std::to_string(m.id);
    EXPECT_TRUE(fs::exists(out.Dir() / ("map" + id + ".png"))) << id;
    ids.insert(id);
  }
  EXPECT_EQ(Matches(page, std::regex("<figure id=\"map(\\d+)\">")), ids);
  EXPECT_EQ(Matches(page, std::regex("<img src=\"map(\\d+)\\.png\"")), ids);
  const std::set<std::string> targets = Matches(page, std::regex("href=\"#map(\\d+)\""));
  for (const std::string& t : targets) EXPECT_EQ(ids.count(t), 1u) << "a link to map " << t << " which has no figure";
  // The Vale (map 1) leads east into the Shore (map 2), which leads back
  // west; the cottage door on map 1 leads into map 4, whose open south side
  // exits back to where the party came from.
  EXPECT_NE(page.find("Edge east: leads on into <a href=\"#map2\">map 2</a>"), std::string::npos);
  EXPECT_NE(page.find("Edge west: leads on into <a href=\"#map1\">map 1</a>"), std::string::npos);
  EXPECT_NE(page.find("Edge south: exits to the map the party came from"), std::string::npos);
  EXPECT_NE(page.find("Location Cottage at 5,4 leads to <a href=\"#map4\">map 4</a>"), std::string::npos);
}

TEST(Atlas, EveryPictureLoadsInABrowser) {
  ScratchGame out;
  ASSERT_EQ(RunTool("atlas --game-dir '" + DemoDir().string() + "' 1 '" + (out.Dir() / "atlas").string() + "'").status, 0);
  const std::string n = std::to_string(DemoMaps().size());
  const std::string view = BrowserView(out.Dir() / "atlas" / "index.html", out.Dir() / "profile");
  if (view.empty()) GTEST_SKIP() << "chromium is not installed";
  EXPECT_NE(view.find("data-images-loaded=\"" + n + "/" + n + "\""), std::string::npos) << view.substr(0, 2000);
  // The page's check sees a picture that is missing.
  fs::remove(out.Dir() / "atlas" / "map1.png");
  const std::string broken = BrowserView(out.Dir() / "atlas" / "index.html", out.Dir() / "profile");
  EXPECT_NE(broken.find("data-images-loaded=\"" + std::to_string(DemoMaps().size() - 1) + "/" + n + "\""),
            std::string::npos)
      << broken.substr(0, 2000);
}

TEST(Atlas, BadInputIsReported) {
  ScratchGame empty;
  fs::create_directories(empty.Dir() / "DATA1");
  const ToolResult noTiles = RunTool("atlas --game-dir " + empty.Arg() + " 1 '" + (empty.Dir() / "out").string() + "'");
  EXPECT_EQ(noTiles.status, 1);
  EXPECT_NE(noTiles.out.find("ERROR (atlas): Could not load the tile set DATA1\\TILESET.dat"), std::string::npos)
      << noTiles.out;
  for (const char* args : {"atlas", "atlas 1", "atlas x out", "atlas 1 out --scale 0", "atlas 1 out extra"})
    EXPECT_EQ(RunTool(args).status, 2) << args;
}
