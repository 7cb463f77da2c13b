// SPDX-License-Identifier: GPL-3.0-or-later
// Logic cost of one frame of the coloured-toys, cooking and pick-up scenes with a piece held and
// following the finger (their drawing is measured in render_bench). The cooking scene has the most
// pieces at work every frame: fifteen vegetables watching the idle time and the handler's count.
#include <benchmark/benchmark.h>

#include "run/autoplay.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/render.h"
#include "scenes/catalogue.h"

using namespace Kinnoli;

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kWidth = 1280, kHeight = 720;  // the view the pieces are laid out for

// A scene at `index` once its first pieces are in view.
void Open(Engine& engine, int index) {
  Log::SetConsoleEnabled(false);
  engine.SetScreenSize(kWidth, kHeight);
  Scenes::RegisterAll(engine);
  engine.Boot(index);
  engine.RunUntil(3, kFrame);
}

SceneObject* FirstPiece(int index) {
  const char* name = index == 124 ? "Vege1 Carrot" : index == 127 ? "Paket1" : "Red Ball";
  return SceneObject::FindByName(name);
}

void BM_SceneFrameWhileDragging(benchmark::State& state) {
  const int index = static_cast<int>(state.range(0));
  Engine engine;
  Open(engine, index);
  SceneObject* piece = FirstPiece(index);
  if (!piece) {
    state.SkipWithError("no piece to hold");
    return;
  }
  const Vec2 at = Headless::WorldToScreen(engine, piece->transform.position());
  engine.QueuePointer({PointerEvent::Phase::Press, at});
  engine.Step(kFrame);
  float dx = 0;
  for (auto _ : state) {
    dx = dx > 40 ? 0 : dx + 1;
    engine.QueuePointer({PointerEvent::Phase::Move, {at.x + dx, at.y}});
    engine.Step(kFrame);
  }
}
BENCHMARK(BM_SceneFrameWhileDragging)->ArgName("scene")->Arg(111)->Arg(124)->Arg(127)->Unit(benchmark::kMicrosecond);

}  // namespace
