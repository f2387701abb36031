// The overhead view: a full redraw of a 25 x 19 view of 16 x 16 frames at
// scale 2 into an 800 x 650 window (cell by cell and through the screen
// buffer), one animation tick, and the sight rule.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "OverheadScene.h"
#include "platform/Backend.h"
#include "platform/Frame.h"
#include "platform/HeadlessBackend.h"

namespace {

// The window the scene draws into: made before the scene, gone after it.
struct HeadlessWindow {
  HeadlessWindow() {
    ResetFrameForTests();
    std::string error;
    SetBackend(CreateHeadlessBackend("", error));
    WindowId window = NoWindow;
    CreateWindow(WindowCaption, false, false, 800, 650, &window);
  }
  ~HeadlessWindow() {
    SetBackend(nullptr);
    ResetFrameForTests();
  }
};

struct Scene : HeadlessWindow, OverheadScene {
  explicit Scene(bool buffer) : OverheadScene(buffer) {}
};

// A redraw in which every cell changes, the desktop's side of the browser
// page's timing (?bench=N), which draws the same scene the same way.
void BM_OverheadRedrawEveryCell(benchmark::State& state) {
  Scene s(true);
  int step = 0;
  for (auto _ : state) s.FullRedraw(step++);
}
BENCHMARK(BM_OverheadRedrawEveryCell);

void BM_OverheadRedrawCells(benchmark::State& state) {
  Scene s(false);
  for (auto _ : state) {
    s.view.CreateSTMap();
    s.view.CreateSFMap();
    benchmark::DoNotOptimize(s.view.Display());
  }
}
BENCHMARK(BM_OverheadRedrawCells);

void BM_OverheadRedrawBuffer(benchmark::State& state) {
  Scene s(true);
  for (auto _ : state) {
    s.view.CreateSTMap();
    s.view.CreateSFMap();
    s.view.RenderFSBuffer();
    benchmark::DoNotOptimize(s.view.Display());
  }
}
BENCHMARK(BM_OverheadRedrawBuffer);

void BM_OverheadAnimationTick(benchmark::State& state) {
  Scene s(true);
  int tick = 0;
  for (auto _ : state) benchmark::DoNotOptimize(s.view.AnimationTick(tick++));
}
BENCHMARK(BM_OverheadAnimationTick);

// The frame map is rebuilt each time, as a redraw does before the rule.
void BM_OverheadSightRule(benchmark::State& state) {
  Scene s(true);
  for (auto _ : state) {
    s.view.CreateSTMap();
    s.view.CreateSFMap();
    benchmark::DoNotOptimize(s.view.LineOfSight());
  }
}
BENCHMARK(BM_OverheadSightRule);

void BM_OverheadTileAndFrameMaps(benchmark::State& state) {
  Scene s(true);
  for (auto _ : state) {
    s.view.CreateSTMap();
    benchmark::DoNotOptimize(s.view.CreateSFMap());
  }
}
BENCHMARK(BM_OverheadTileAndFrameMaps);

}  // namespace
