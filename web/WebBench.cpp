// The page's timing of a full overhead redraw (?bench=N): the scene of the
// desktop's BM_OverheadRedrawBuffer (bench/OverheadBench.cpp) — a 25 x 19
// view of 16 x 16 frames at scale 2 in an 800 x 650 window, maps rebuilt,
// the screen buffer rendered and shown — drawn N times on the page's canvas.
#include "WebBench.h"

#include <emscripten.h>

#include <cstdio>
#include <string>

#include "data/BArraySet.h"
#include "graphics/MapSet.h"
#include "graphics/OverheadDisplay.h"
#include "graphics/TileSet.h"
#include "platform/Backend.h"
#include "platform/Frame.h"
#include "platform/WebBackend.h"

namespace {

struct Scene {
  CBArraySet frames;
  CTileSet tiles;
  CMap map;
  CMDisplay view;

  Scene() {
    frames.Init(16, 16, 4, 128, 0);
    for (int id = 1; id <= 64; ++id) {
      auto* f = new uint8_t[16 * 16 * 4];
      for (int i = 0; i < 16 * 16 * 4; ++i) f[i] = uint8_t(id * 37 + i);
      frames.AddNext(uint16_t(id), f);
    }
    tiles.Init(64, 0, 0);
    for (int id = 1; id <= 32; ++id) {
      auto* t = new CTile;
      const int n = 1 + id % 4;
      t->SetFrameCount(n);
      for (int k = 0; k < n; ++k) t->SetFrame(k, uint16_t(1 + (id * 2 + k) % 64));
      if (id % 8 == 0) t->view = TileViewBlocked;
      tiles.AddNext(uint16_t(id), t);
    }
    map.cells.Init(64, 64, 2);
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) map.SetTile(x, y, uint16_t(1 + (x * 7 + y * 3) % 31));
    map.startX = 32;
    map.startY = 32;
    view.Init(0, 0, 25, 19, 2);
    view.SetSets(&tiles, &frames);
    view.SetMap(&map);
    view.SetFSBMode(true);
    view.CreateOverlay();
    view.CreateSTMap();
    view.CreateSFMap();
  }
};

}  // namespace

double RunOverheadBench(int redraws) {
  std::string error;
  SetBackend(CreateWebBackend(error));
  WindowId window = NoWindow;
  if (!CreateWindow(WindowCaption, false, false, 800, 650, &window)) return -1;
  Scene scene;
  for (int warm = 0; warm < 10; ++warm) scene.view.Display();
  const double start = emscripten_get_now();
  for (int i = 0; i < redraws; ++i) {
    scene.view.CreateSTMap();
    scene.view.CreateSFMap();
    scene.view.RenderFSBuffer();
    scene.view.Display();
  }
  const double perRedraw = (emscripten_get_now() - start) / redraws;
  Backend()->Present();
  std::printf("figure: overhead redraw %.4f ms (%d redraws)\n", perRedraw, redraws);
  return perRedraw;
}
