#pragma once
// Weighted random choice. Each added chance takes the next stretch of the
// line (0, total], as wide as its weight, in the order added; a draw picks a
// point in [0.01, total] and the entry whose stretch (open below, closed
// above) holds it. So a weight of 0 is never chosen, and neither is a first
// entry lighter than 0.01.
//
//   ChanceSelector<> spawn;                  // runs the chosen callback
//   spawn.AddChance(3, [&] { SpawnRunner(); });
//   spawn.AddChance(1, [&] { SpawnShooter(); });
//   spawn.SelectChance();
//
//   ChanceSelector<CarGroup*> groups;        // returns the chosen value
//   groups.AddChance(2, &trucks);
//   CarGroup* chosen = groups.GetRandom();
#include "platform/engine/math.h"
#include "platform/engine/random.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace Core {

template <class T = void>
struct ChanceData {
  T Value{};
  Engine::Vector2 Range;  // (x, y]
};

template <>
struct ChanceData<void> {
  std::function<void()> OnSelected;  // may be empty
  Engine::Vector2 Range;             // (x, y]
};

namespace ChanceDetail {
// The lowest point a draw can land on.
inline constexpr float kLowestDraw = 0.01f;

template <class D>
Engine::Vector2 NextRange(const std::vector<D>& entries, float chanceValue) {
  float start = entries.empty() ? 0.0f : entries.back().Range.y;
  return {start, start + chanceValue};
}

// The chosen entry, or null when the draw falls in no stretch (all weights
// 0, or a total below the lowest draw) or there is no entry.
template <class D>
const D* Select(const std::vector<D>& entries) {
  if (entries.empty()) return nullptr;
  // A total below the lowest draw leaves only the lowest draw, above it.
  float total = entries.back().Range.y;
  float r = Engine::Random::Range(kLowestDraw, std::max(total, kLowestDraw));
  for (const D& e : entries)
    if (e.Range.x < r && r <= e.Range.y) return &e;
  return nullptr;
}
}  // namespace ChanceDetail

template <class T = void>
class ChanceSelector {
 public:
  void AddChance(float chanceValue, T value) {
    _chances.push_back({std::move(value), ChanceDetail::NextRange(_chances, chanceValue)});
  }
  // The chosen value; the first entry's when the draw chose none, and T's
  // default when there is no entry at all.
  T GetRandom() const {
    if (const ChanceData<T>* chosen = ChanceDetail::Select(_chances)) return chosen->Value;
    return _chances.empty() ? T{} : _chances.front().Value;
  }

 private:
  std::vector<ChanceData<T>> _chances;
};

template <>
class ChanceSelector<void> {
 public:
  void AddChance(float chanceValue, std::function<void()> selectedCallback) {
    _chanceDatas.push_back({std::move(selectedCallback), ChanceDetail::NextRange(_chanceDatas, chanceValue)});
  }
  // Runs the chosen entry's callback; nothing when the draw chose none.
  void SelectChance() const {
    const ChanceData<void>* chosen = ChanceDetail::Select(_chanceDatas);
    if (!chosen || !chosen->OnSelected) return;
    // A copy: the callback may add chances to this selector.
    std::function<void()> callback = chosen->OnSelected;
    callback();
  }

 private:
  std::vector<ChanceData<void>> _chanceDatas;
};

}  // namespace Core
