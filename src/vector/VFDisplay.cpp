/*
 * Previews vector frames as walls and test frames at their view depths, configured by a keyword
 * file. Each drawing rereads VFDisplay.cfg into a fresh VFDisplayConfig: every keyword row parses
 * the rest of its line with a ScanCursor and writes one or two fields, and the origin is checked
 * once the file has been read. VFDisplayDraw then loads VFSET.dat and, for each animation frame,
 * has DrawVFDisplayPicture render a new picture and Show put it in the window or on a canvas.
 * RunVectorFrameDisplay drives this from keys. The file-level lastConfig keeps where the last
 * picture went, so Escape can blank it.
 */
#include "vector/VFDisplay.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "data/DataFile.h"
#include "data/KeywordTable.h"
#include "platform/Frame.h"
#include "platform/Keys.h"
#include "scenario/ScanText.h"
#include "text/Output.h"
#include "vector/MVDisplay.h"
#include "vector/VRender.h"

namespace {

constexpr int kMaxDistance = 32;
constexpr int kMaxDelay = 60000;

// One keyword line: the configuration and a cursor on the rest of the line.
struct ConfigLine {
  VFDisplayConfig& c;
  ScanCursor s;
};

// Setting the distance also resets the test range to the single depth a-1 (0 when a is 0): "DIST:
// 4" gives 3..3. A later TESTFRDIST: line overrides this because lines apply in file order.
void ReadDistance(ConfigLine& l) {
  int32_t a = 0;
  if (l.s.Int(a) && a >= 0 && a <= kMaxDistance) {
    l.c.distance = a;
    l.c.testFrom = l.c.testTo = std::max(0, a - 1);
  } else {
    PrintLine("ERROR (VFDisplay): Invalid distance");
  }
}

// The low 8 bits of a "%hu" value, when one is there.
template <uint8_t VFDisplayConfig::*Field>
void SetByte(ConfigLine& l) {
  uint16_t u = 0;
  if (l.s.U16(u)) l.c.*Field = uint8_t(u);
}

template <uint16_t VFDisplayConfig::*Field>
void SetFrame(ConfigLine& l) {
  uint16_t u = 0;
  if (l.s.U16(u)) l.c.*Field = u;
}

// A wall frame and its far frame (0 when not given).
template <uint16_t VFDisplayConfig::*Wall, uint16_t VFDisplayConfig::*Far>
void ReadWall(ConfigLine& l) {
  uint16_t u = 0, v = 0;
  // A line with no values changes neither field. A missing far value sets the far frame to 0,
  // which AtDepth treats as nothing to draw.
  if (!l.s.U16(u)) return;
  if (!l.s.U16(v)) v = 0;
  l.c.*Wall = u;
  l.c.*Far = v;
}

void ReadTestRange(ConfigLine& l) {
  int32_t a = 0, b = 0;
  // b is not checked against 0 and is raised to a instead, so "TESTFRDIST: 2 -1" gives the range
  // 2..2.
  if (l.s.Int(a) && l.s.Int(b) && a >= 0 && a <= kMaxDistance && b <= kMaxDistance) {
    l.c.testFrom = a;
    l.c.testTo = std::max(a, b);
  } else {
    PrintLine("ERROR (VFDisplay): Invalid test distances");
  }
}

void ReadAnimation(ConfigLine& l) {
  uint16_t n = 0, u = 0;
  if (!l.s.U16(n)) return;
  l.c.animFrames.clear();
  // Only the low 8 bits of the count are used, so at most 255 frames are read, and reading stops
  // early when fewer IDs follow. The list is cleared even when no ID follows, and VFDisplayDraw
  // then falls back to the test frame.
  for (int i = 0; i < int(uint8_t(n)) && l.s.U16(u); ++i) l.c.animFrames.push_back(u);
}

void ReadDelay(ConfigLine& l) {
  int32_t a = 0;
  if (l.s.Int(a) && a >= 0 && a <= kMaxDelay) l.c.delay = a;
  else PrintLine("ERROR (VFDisplay): Invalid delay");
}

void ReadSize(ConfigLine& l) {
  int32_t a = 0, b = 0;
  if (l.s.Int(a) && l.s.Int(b) && a > 0 && b > 0 && a <= MaxVPictureSide && b <= MaxVPictureSide) {
    l.c.width = a;
    l.c.height = b;
  } else {
    PrintLine("ERROR (VFDisplay): Invalid picture size");
  }
}

void ReadPosition(ConfigLine& l) {
  int32_t a = 0, b = 0;
  // Out-of-range values keep the old position without printing an error.
  if (l.s.Int(a) && l.s.Int(b) && a >= 0 && b >= 0 && a <= MaxVPictureSide && b <= MaxVPictureSide) {
    l.c.posX = a;
    l.c.posY = b;
  }
}

using VC = VFDisplayConfig;

constexpr KeywordRow<ConfigLine> kConfigRows[] = {
    {"DIST:", "<n>", "wall distances drawn (0 to 32); the test range becomes n-1", &ReadDistance},
    {"SHOWLWALLS:", "<0 or 1>", "draw the left walls", &SetByte<&VC::showLeft>},
    {"SHOWRWALLS:", "<0 or 1>", "draw the right walls", &SetByte<&VC::showRight>},
    {"SHOWCWALL:", "<0 or 1>", "draw the centre wall", &SetByte<&VC::showCentre>},
    {"CWALLID:", "<frame ID>", "the centre wall, drawn at distance n", &SetFrame<&VC::centreWall>},
    {"LWALLID:", "<frame ID> [<far frame ID>]", "the left wall at distances 0 to n-1, then the far frame",
     &ReadWall<&VC::leftWall, &VC::leftFar>},
    {"RWALLID:", "<frame ID> [<far frame ID>]", "the right wall at distances 0 to n-1, then the far frame",
     &ReadWall<&VC::rightWall, &VC::rightFar>},
    {"TESTFRID:", "<frame ID>", "the frame drawn at each distance of the test range", &SetFrame<&VC::testFrame>},
    {"TESTFRDIST:", "<from> <to>", "the test range", &ReadTestRange},
    {"AFRAMES:", "<count> <frame ID> ...", "animation: one picture per frame listed", &ReadAnimation},
    {"ADELAY:", "<milliseconds>", "pause between the animation pictures", &ReadDelay},
    {"ROFFSET:", "<x> <y>", "the origin at distance 0 (inside the picture)",
     [](ConfigLine& l) {
       // Any values are taken here; CheckOrigin later resets an origin outside the picture, so
       // ROFFSET: may come before or after SIZE:.
       int32_t a = 0, b = 0;
       if (!l.s.Int(a) || !l.s.Int(b)) return;
       l.c.rootX = a;
       l.c.rootY = b;
     }},
    {"SIZE:", "<width> <height>", "the picture size", &ReadSize},
    {"POS:", "<x> <y>", "where the picture is shown (multiplied by the magnification)", &ReadPosition},
    {"BORDER:", "<frame ID>", "background frame (none: the four border lines)", &SetFrame<&VC::border>},
};

const KeywordTable<ConfigLine>& ConfigKeywords() {
  // The function-local static builds the table once, on first use.
  static const KeywordTable<ConfigLine> table("VFDisplay.cfg", "vector frame display", kConfigRows);
  return table;
}

// The origin must lie in the picture.
void CheckOrigin(VFDisplayConfig* c) {
  if (c->rootX < 0 || c->rootX >= c->width) {
    PrintLine("ERROR: Invalid X offset of %d, resetting to 0", c->rootX);
    c->rootX = 0;
  }
  if (c->rootY < 0 || c->rootY >= c->height) {
    PrintLine("ERROR: Invalid Y offset of %d, resetting to 0", c->rootY);
    c->rootY = 0;
  }
}

// Unknown keywords are passed over.
int ReadConfig(DataFileReader& reader, VFDisplayConfig* c) {
  const KeywordTable<ConfigLine>& keywords = ConfigKeywords();
  while (const char* kw = reader.NextKeyword()) {
    const char* rest = reader.ReadRestOfLine();
    // The rest may be null when the keyword ends the line. The empty text then makes every reader
    // fail and keep its setting.
    std::string text = rest ? rest : "";
    if (const KeywordTable<ConfigLine>::Row* row = keywords.Find(kw)) {
      ConfigLine line{*c, ScanCursor(text)};
      row->read(line);
    }
    reader.SkipLine();
  }
  // Checked after all lines, so the origin is tested against the final picture size.
  CheckOrigin(c);
  return 1;
}

int AtDepth(RenderContext* ctx, const VFDisplayConfig& c, uint16_t frame, int depth) {
  // Frame ID 0 means "not set": nothing is drawn and the call counts as success.
  if (frame == 0) return 1;
  return RenderFrameAtDepth(ctx, frame, depth, c.rootX, c.rootY, c.sideX, c.sideY);
}

int Show(const CBArray& picture, const VFDisplayConfig& c, Canvas* canvas) {
  // The position is scaled along with the picture: POS 10 30 at magnification 3 shows it at (30,
  // 90).
  const int x = c.posX * c.magnification, y = c.posY * c.magnification;
  if (canvas) return DrawPictureOnCanvas(picture, canvas, x, y, c.magnification);
  return DisplayScaledBitmap(picture.GetData(), picture.Width(), picture.Height(), x, y,
                             c.magnification, c.magnification);
}

// Escape blanks the area at this config's position and size.
VFDisplayConfig lastConfig;  // where the last picture was shown (ESC blanks it)

}  // namespace

int ReadVFDisplayConfig(const std::string& enginePath, VFDisplayConfig* config) {
  DataFileReader reader;
  if (!config) return 0;
  // A file that cannot be opened returns 1 with every default kept.
  if (!reader.Open(enginePath)) return 1;
  return ReadConfig(reader, config);
}

int ReadVFDisplayConfigText(const std::string& text, VFDisplayConfig* config) {
  if (!config) return 0;
  DataFileReader reader;
  reader.OpenText(text);
  return ReadConfig(reader, config);
}

int DrawVFDisplayPicture(const VFDisplayConfig& c, const VFrameSet& frames, int shift,
                         uint16_t testFrame, CBArray* picture) {
  if (!picture) return 0;
  // VFDisplayDraw reuses one picture for all animation pictures, so the old buffer is freed before
  // it is sized again.
  picture->Free();
  if (!picture->Init(c.width, c.height, 4)) return 0;
  picture->Fill(0);
  RenderContext ctx;
  if (!ctx.Attach(picture)) return 0;
  ctx.frameSet = &frames;
  if (c.border) {
    if (!RenderVFrameByID(&ctx, c.border, 0, 0, 1.0f, 1.0f)) return 0;
  } else {
    const uint8_t white[4] = {255, 255, 255, 0}, left[4] = {0, 191, 31, 0},
                  right[4] = {255, 0, 159, 0};
    const int w = c.width, h = c.height;
    picture->PlotLine(white, 0, 0, w - 1, 0);
    picture->PlotLine(white, 0, h - 1, w - 1, h - 1);
    picture->PlotLine(left, 0, 0, 0, h - 1);
    picture->PlotLine(right, w - 1, 0, w - 1, h - 1);
  }
  // The shift changes the wall count and is clamped at 0. With DIST 3 and shift -5, n is 0: no
  // side walls are drawn and the centre wall sits at depth 0.
  const int n = std::max(0, c.distance + shift);
  int from = c.testFrom, to = c.testTo;
  // Only a single-depth test range follows the shift (2..2 with shift 1 becomes 3..3); a wider
  // range stays where the file put it.
  if (from == to) from = to = std::max(0, from + shift);
  if (c.showLeft) {
    for (int d = 0; d < n; ++d)
      if (!AtDepth(&ctx, c, c.leftWall, d)) return 0;
    // The far frame is drawn at the last wall depth n-1, on top of that wall.
    if (n > 0 && !AtDepth(&ctx, c, c.leftFar, n - 1)) return 0;
  }
  if (c.showRight) {
    for (int d = 0; d < n; ++d)
      if (!AtDepth(&ctx, c, c.rightWall, d)) return 0;
    if (n > 0 && !AtDepth(&ctx, c, c.rightFar, n - 1)) return 0;
  }
  // The centre wall goes at depth n, one step beyond the nearest-to-far run of side walls.
  if (c.showCentre && !AtDepth(&ctx, c, c.centreWall, n)) return 0;
  // The test frames are drawn last, so they lie over the walls.
  for (int d = from; d <= to; ++d)
    if (!AtDepth(&ctx, c, testFrame, d)) return 0;
  return 1;
}

int VFDisplayDraw(const std::string& scenarioDir, int shift, Canvas* canvas) {
  VFDisplayConfig config;
  // The result is ignored: a missing or bad file leaves the defaults.
  ReadVFDisplayConfig(scenarioDir + "\\VFDisplay.cfg", &config);
  // Recorded before the frames load, so Escape blanks the right area even when loading fails.
  lastConfig = config;
  std::unique_ptr<VFrameSet> frames = LoadCreateVFrameSet(scenarioDir, "VFSET.dat");
  if (!frames) return 0;
  std::vector<uint16_t> pictures = config.animFrames;
  if (pictures.empty()) pictures.push_back(config.testFrame);
  CBArray picture;
  for (size_t i = 0; i < pictures.size(); ++i) {
    // The pause falls only between pictures shown in the window; drawing on a canvas never waits.
    if (i > 0 && !canvas) ASleep(unsigned(config.delay));
    if (!DrawVFDisplayPicture(config, *frames, shift, pictures[i], &picture)) return 0;
    if (!Show(picture, config, canvas)) return 0;
  }
  return 1;
}

int RunVectorFrameDisplay(int scenario) {
  PrintLine("*** Vector Frame Display ***");
  PrintLine("RETURN: Display");
  PrintLine("ESCAPE: Exit");
  int shift = 0;
  for (;;) {
    const int key = GetKey();
    if (key == 0 || QuitRequested()) return 1;
    bool draw = false;
    if (key == keys::Return) {
      PrintLine("Displaying");
      draw = true;
    } else if (key == keys::Up || key == keys::Down) {
      // The shift is not bounded here; DrawVFDisplayPicture clamps depths at 0.
      shift += key == keys::Up ? 1 : -1;
      PrintLine("POS: +%d", shift);
      draw = true;
    } else if (key == 'D') {
      Print("Data ID? ");
      int n = 0;
      // The new scenario applies from the next drawing; nothing is redrawn now.
      if (InputInt(&n)) scenario = n;
    } else if (key == keys::Escape) {
      CBArray black;
      // A zeroed picture the size of the last one, shown at its position, clears it from the
      // window.
      if (black.Init(lastConfig.width, lastConfig.height, 4)) {
        black.Fill(0);
        Show(black, lastConfig, nullptr);
      }
      return 1;
    }
    if (draw) {
      char dir[32];
      std::snprintf(dir, sizeof dir, "DATA%d", scenario);
      if (!VFDisplayDraw(dir, shift, nullptr)) PrintLine("ERROR in display");
    }
  }
}

std::vector<KeywordTableDocs> VFDisplayKeywordTables() { return {ConfigKeywords().Describe()}; }
