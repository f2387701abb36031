// A full overhead redraw in which every cell changes (OverheadScene.h): the
// desktop's side of the browser page's timing (?bench=N), which draws the
// same scene the same way.
#include <benchmark/benchmark.h>

#include <string>

#include "OverheadScene.h"
#include "platform/Backend.h"
#include "platform/Frame.h"
#include "platform/HeadlessBackend.h"

namespace {

void BM_OverheadRedrawEveryCell(benchmark::State& state) {
  ResetFrameForTests();
  std::string error;
  SetBackend(CreateHeadlessBackend("", error));
  WindowId window = NoWindow;
  CreateWindow(WindowCaption, false, false, 800, 650, &window);
  {
    OverheadScene scene;
    int step = 0;
    for (auto _ : state) scene.FullRedraw(step++);
  }
  SetBackend(nullptr);
  ResetFrameForTests();
}
BENCHMARK(BM_OverheadRedrawEveryCell);

}  // namespace
