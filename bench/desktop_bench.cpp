// Frame cost of the interface text on the desktop: laying out the game's
// heads-up texts with every glyph already in the atlas (every frame), and
// rasterising glyphs the atlas has not seen (a new screen of text). And the
// upload of a mesh that changes every frame, as a view cone does.
#include "bench/alloc_counter.h"
#include "hosts/desktop/font_atlas.h"
#include "hosts/desktop/gpu_cache.h"
#include "hosts/desktop/text_layout.h"
#include "hosts/desktop/window.h"
#include "platform/render/mesh.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

bool OpenFont(Desktop::FontAtlas& atlas, benchmark::State& state) {
  const auto font = Desktop::FontAtlas::FindSystemFont();
  std::string error;
  if (font.empty() || !atlas.Open(font, error)) {
    state.SkipWithError("no CJK font installed (fonts-noto-cjk)");
    return false;
  }
  return true;
}

// What the gameplay screen shows at once.
const std::vector<std::string> kHud = {"关卡 12", "1250", "x2", "Tap to play", "20"};

void BM_LayoutHudTexts(benchmark::State& state) {
  Desktop::FontAtlas atlas;
  if (!OpenFont(atlas, state)) return;
  const Desktop::TextStyle style{48, 1.0f, Engine::UI::TextAnchor::MiddleCenter};
  for (const auto& text : kHud) Desktop::LayoutText(atlas, text, style, {400, 80});
  size_t glyphs = 0;
  for (auto _ : state)
    for (const auto& text : kHud) {
      auto placed = Desktop::LayoutText(atlas, text, style, {400, 80});
      glyphs += placed.size();
      benchmark::DoNotOptimize(placed.data());
    }
  state.SetItemsProcessed(int64_t(glyphs));
}
BENCHMARK(BM_LayoutHudTexts);

// A hundred CJK glyphs at a heading's size into an empty atlas.
void BM_RasteriseNewGlyphs(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    Desktop::FontAtlas atlas;
    const bool open = OpenFont(atlas, state);
    state.ResumeTiming();
    if (!open) return;
    for (char32_t c = U'一'; c < U'一' + 100; ++c) benchmark::DoNotOptimize(atlas.Find(c, 60));
  }
  state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_RasteriseNewGlyphs)->Unit(benchmark::kMillisecond);

// A fan the size of a view cone cut by two walls (26 vertices, 24
// triangles), refilled and uploaded again each iteration. Runs off screen
// when no display is set.
void BM_ReuploadViewConeMesh(benchmark::State& state) {
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  std::string error;
  auto window = Desktop::Window::Open("bench", 64, 64, error);
  if (!window) {
    state.SkipWithError(error.c_str());
    return;
  }
  {
    Desktop::GpuCache cache;
    Engine::Mesh mesh;
    std::vector<Engine::Vector3> vertices(26);
    std::vector<Engine::Vector2> uvs(26);
    std::vector<int> triangles;
    for (int k = 0; k < 24; ++k) triangles.insert(triangles.end(), {0, k + 1, k + 2});
    float reach = 0;
    const auto refill = [&] {
      reach = reach > 9 ? 1 : reach + 0.01f;
      for (size_t i = 1; i < vertices.size(); ++i) vertices[i] = {float(i) * 0.1f, 0, reach};
      mesh.Clear();
      mesh.SetVertices(vertices);
      mesh.SetUVs(uvs);
      mesh.SetTriangles(triangles);
      mesh.RecalculateNormals();
      benchmark::DoNotOptimize(cache.Mesh(mesh));
    };
    refill();
    const long long before = Bench::allocations.load();
    for (auto _ : state) refill();
    const double allocations = double(Bench::allocations.load() - before) / double(state.iterations());
    state.counters["allocs/upload"] = allocations;
  }
  window.reset();
}
BENCHMARK(BM_ReuploadViewConeMesh);

}  // namespace

BENCHMARK_MAIN();
