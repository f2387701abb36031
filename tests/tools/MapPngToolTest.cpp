// korva-tool map2png draws a whole map with the scenario's overhead tiles at
// animation phase 0, north at the top, optionally with the map file's
// objects on top.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ToolRun.h"
#include "data/BArraySet.h"
#include "data/PngFile.h"
#include "graphics/FrameSet.h"
#include "graphics/MapSet.h"
#include "graphics/TileSet.h"

using namespace tooltest;

namespace {

struct Image {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
  uint32_t At(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

Image ReadImage(const fs::path& path) {
  Image image;
  std::string error;
  EXPECT_TRUE(ReadPng(path.string(), &image.width, &image.height, &image.pixels, &error)) << error;
  return image;
}

// The demo's overhead tiles, loaded as the game loads them.
struct DemoTiles {
  std::unique_ptr<CBArraySet> frames;
  std::unique_ptr<CTileSet> tiles;
  DemoTiles() { EXPECT_TRUE(LoadCreateFSTSFromDir((DemoDir() / "DATA1").string(), "", &frames, &tiles)); }
  // Pixel (px, py) from the top of the phase-0 frame of a tile.
  uint32_t Pixel(uint16_t tileID, int px, int py) {
    uint16_t frameID = 0;
    EXPECT_TRUE(tiles->Find(tileID)->GetFrame(0, &frameID));
    const uint8_t* frame = frames->Get(frameID);
    EXPECT_NE(frame, nullptr);
    const uint8_t* p = frame + (size_t(15 - py) * 16 + size_t(px)) * 4;  // 16 x 16, bottom row first
    return uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
  }
};

// The demo's ground key (GROUNDKEY in its scenario.dat).
constexpr uint32_t kGroundKey = 0xFF00FF;

// The cell shows the tile's frame; with a ground tile, the frame's
// key-coloured pixels show the ground's frame, as in the game.
bool CellShowsTile(const Image& image, DemoTiles& demo, int x, int y, uint16_t tile, int scale = 1,
                   uint16_t ground = 0) {
  for (int py = 0; py < 16; ++py)
    for (int px = 0; px < 16; ++px) {
      uint32_t want = demo.Pixel(tile, px, py);
      if (ground && want == kGroundKey) want = demo.Pixel(ground, px, py);
      if (image.At((x * 16 + px) * scale, (y * 16 + py) * scale) != want) return false;
    }
  return true;
}

}  // namespace

TEST(Map2Png, EveryCellShowsItsTileAndObjectsLieOnTop) {
  ScratchGame out;
  const std::string plain = (out.Dir() / "plain.png").string(), objects = (out.Dir() / "objects.png").string(),
                    scaled = (out.Dir() / "scaled.png").string();
  const std::string game = " --game-dir '" + DemoDir().string() + "' 1 1 ";
  ASSERT_EQ(RunTool("map2png" + game + plain).status, 0);
  ASSERT_EQ(RunTool("map2png" + game + objects + " --objects").status, 0);
  ASSERT_EQ(RunTool("map2png" + game + scaled + " --scale 2").status, 0);

  auto map = LoadMapDirectFromDir((DemoDir() / "DATA1").string(), 1);
  ASSERT_TRUE(map);
  DemoTiles demo;
  const Image p = ReadImage(plain), o = ReadImage(objects), s = ReadImage(scaled);
  ASSERT_EQ(p.width, map->Width() * 16);
  ASSERT_EQ(p.height, map->Height() * 16);
  ASSERT_EQ(s.width, p.width * 2);
  ASSERT_EQ(s.height, p.height * 2);
  for (int y = 0; y < map->Height(); ++y)
    for (int x = 0; x < map->Width(); ++x) {
      ASSERT_TRUE(CellShowsTile(p, demo, x, y, map->Tile(x, y))) << x << "," << y;
      ASSERT_TRUE(CellShowsTile(s, demo, x, y, map->Tile(x, y), 2)) << x << "," << y;
    }
  // map1.dat: a giant rat (creature definition 1, tile 11) at 15,6 stands on
  // grass, which shows through its key colour; location 1 (definition 1) at
  // 5,4; an item at 3,10. The creature definition a script attaches later
  // and cells without objects keep the map.
  EXPECT_FALSE(CellShowsTile(o, demo, 15, 6, 11));
  EXPECT_TRUE(CellShowsTile(o, demo, 15, 6, 11, 1, map->Tile(15, 6)));
  EXPECT_FALSE(CellShowsTile(p, demo, 15, 6, 11));
  EXPECT_NE(o.pixels, p.pixels);
  EXPECT_TRUE(CellShowsTile(o, demo, 14, 14, map->Tile(14, 14)));
}

TEST(Map2Png, BadInputIsReportedWithoutAPicture) {
  ScratchGame empty;
  fs::create_directories(empty.Dir() / "DATA1");
  const std::string demo = " --game-dir '" + DemoDir().string() + "' 1 ";
  const fs::path png = empty.Dir() / "x.png";
  struct Case {
    std::string args;
    int status;
    std::string out;
  } cases[] = {
      {"map2png" + demo + "99 '" + png.string() + "'", 1, "ERROR (map2png): Could not load map 99 of DATA1\n"},
      {"map2png --game-dir " + empty.Arg() + " 1 1 '" + png.string() + "'", 1,
       "ERROR (map2png): Could not load the tile set DATA1\\TILESET.dat\n"},
      {"map2png" + demo + "1 '" + (empty.Dir() / "no" / "x.png").string() + "'", 1, "ERROR (map2png): Could not write "},
      {"map2png" + demo + "1", 2, "usage: korva-tool map2png"},
      {"map2png" + demo + "1 x.png --scale 0", 2, "usage: korva-tool map2png"},
      {"map2png" + demo + "0 x.png", 2, "usage: korva-tool map2png"},
      {"map2png --game-dir /nonexistent-korva 1 1 x.png", 2, "ERROR (map2png): Cannot enter the game directory"},
  };
  for (const Case& c : cases) {
    const ToolResult r = RunTool(c.args);
    EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.out;
    EXPECT_NE(r.out.find(c.out), std::string::npos) << c.args << "\n" << r.out;
    EXPECT_FALSE(fs::exists(png)) << c.args;
  }
}
