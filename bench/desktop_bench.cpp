// Frame cost of the interface text on the desktop: laying out the game's
// heads-up texts with every glyph already in the atlas (every frame), and
// rasterising glyphs the atlas has not seen (a new screen of text).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "desktop/font_atlas.h"
#include "desktop/text_layout.h"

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

}  // namespace

BENCHMARK_MAIN();
