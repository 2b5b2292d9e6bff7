// Cost of the interface's per-frame work on a busy page: a column of 20 rows
// of 20 labelled buttons (800 graphics) in nested layout groups on a scaled
// canvas. Laying out runs twice a frame, the draw list once for the renderer,
// and a raycast once per touched frame.
#include "platform/engine/world.h"
#include "platform/render/camera.h"
#include "platform/ui/ui.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace Engine;
using namespace Engine::UI;

constexpr int kRows = 20;
constexpr int kColumns = 20;

RectTransform* Element(const std::string& name, Transform* parent) {
  return World::Get().CreateObject(name, parent)->AddComponent<RectTransform>();
}

void BuildPage() {
  World::Get().Reset();
  Screen::Reset();
  GameObject* canvasObject = World::Get().CreateObject("Canvas");
  canvasObject->AddComponent<RectTransform>();
  canvasObject->AddComponent<Canvas>();
  auto* scaler = canvasObject->AddComponent<CanvasScaler>();
  scaler->uiScaleMode = ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {1080, 1920};

  RectTransform* column = Element("Column", canvasObject->transform());
  column->SetAnchorMin({0, 0});
  column->SetAnchorMax({1, 1});
  column->SetSizeDelta({0, 0});
  auto* v = column->gameObject()->AddComponent<VerticalLayoutGroup>();
  v->spacing = 4;
  for (int r = 0; r < kRows; ++r) {
    RectTransform* row = Element("Row" + std::to_string(r), column->transform());
    auto* h = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
    h->spacing = 4;
    h->padding = {8, 8, 2, 2};
    for (int c = 0; c < kColumns; ++c) {
      RectTransform* cell = Element("Button" + std::to_string(c), row->transform());
      cell->gameObject()->AddComponent<Image>();
      cell->gameObject()->AddComponent<Button>();
      auto* label = Element("Label", cell->transform())->gameObject()->AddComponent<Text>();
      label->SetText("Item " + std::to_string(r * kColumns + c));
    }
  }
  Canvas::LayoutAll();
}

void BM_LayoutBusyPage(benchmark::State& state) {
  BuildPage();
  for (auto _ : state) Canvas::LayoutAll();
  World::Get().Reset();
}
BENCHMARK(BM_LayoutBusyPage)->Unit(benchmark::kMicrosecond);

void BM_DrawListBusyPage(benchmark::State& state) {
  BuildPage();
  for (auto _ : state) benchmark::DoNotOptimize(BuildDrawList());
  state.counters["items"] = double(BuildDrawList().size());
  World::Get().Reset();
}
BENCHMARK(BM_DrawListBusyPage)->Unit(benchmark::kMicrosecond);

void BM_RaycastBusyPage(benchmark::State& state) {
  BuildPage();
  // The first button drawn is the last one searched, as the search runs front to back.
  const Vector2 at{20, 940};
  for (auto _ : state) benchmark::DoNotOptimize(Raycast(at));
  World::Get().Reset();
}
BENCHMARK(BM_RaycastBusyPage)->Unit(benchmark::kMicrosecond);

}  // namespace
