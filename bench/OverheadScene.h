#pragma once
// The overhead scene of the redraw benchmarks, shared by the desktop's
// benchmark and the browser page's timing (?bench=N) so that both time the
// same work: a 25 x 19 view of 16 x 16 frames at scale 2 on a 64 x 64 map.
// The window must exist before the scene is made.
#include <cstdint>

#include "data/BArraySet.h"
#include "graphics/MapSet.h"
#include "graphics/OverheadDisplay.h"
#include "graphics/TileSet.h"

struct OverheadScene {
  CBArraySet frames;
  CTileSet tiles;
  CMap map;
  CMDisplay view;

  // In buffer mode (through the screen buffer) or cell by cell.
  explicit OverheadScene(bool buffer = true) {
    frames.Init(16, 16, 4, 128, 0);
    for (int id = 1; id <= 64; ++id) {
      auto* f = new uint8_t[16 * 16 * 4];
      for (int i = 0; i < 16 * 16 * 4; ++i) f[i] = uint8_t(id * 37 + i);
      frames.AddNext(uint16_t(id), f);
    }
    // 32 tiles of 1 to 4 frames; every eighth one blocks sight.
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
    view.SetFSBMode(buffer);
    view.CreateOverlay();
    view.CreateSTMap();
    view.CreateSFMap();
  }

  // One redraw in which every cell changes: the view steps one column east
  // or back west (neighbouring map cells hold different tiles), as a step
  // of the party does, then the maps, the screen buffer and the window.
  void FullRedraw(int step) {
    view.SetViewPos(32 + (step & 1), 32);
    view.CreateSTMap();
    view.CreateSFMap();
    view.RenderFSBuffer();
    view.Display();
  }
};
