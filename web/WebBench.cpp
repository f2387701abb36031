// The page's timing of a full overhead redraw (?bench=N): the scene and
// redraw of the desktop's BM_OverheadRedrawEveryCell (bench/OverheadScene.h)
// in an 800 x 650 window, drawn N times on the page's canvas.
#include "WebBench.h"

#include <emscripten.h>

#include <cstdio>
#include <string>

#include "OverheadScene.h"
#include "platform/Backend.h"
#include "platform/Frame.h"
#include "platform/WebBackend.h"

double RunOverheadBench(int redraws) {
  std::string error;
  SetBackend(CreateWebBackend(error));
  WindowId window = NoWindow;
  if (!CreateWindow(WindowCaption, false, false, 800, 650, &window)) return -1;
  OverheadScene scene;
  for (int warm = 0; warm < 10; ++warm) scene.view.Display();
  // The best of five rounds, as the browser's clock is coarse and its
  // compiler warms up.
  double perRedraw = -1;
  for (int round = 0; round < 5; ++round) {
    const double start = emscripten_get_now();
    for (int i = 0; i < redraws; ++i) scene.FullRedraw(i);
    const double ms = (emscripten_get_now() - start) / redraws;
    if (perRedraw < 0 || ms < perRedraw) perRedraw = ms;
  }
  Backend()->Present();
  std::printf("figure: overhead redraw %.4f ms (%d redraws)\n", perRedraw, redraws);
  return perRedraw;
}
