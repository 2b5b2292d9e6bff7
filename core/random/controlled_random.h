#pragma once
// A shuffle bag: draws the given values in random order without repetition
// until each was drawn once, then starts a new cycle. A value comes twice in
// a row only across the boundary of two cycles.
#include "platform/engine/random.h"

#include <vector>

namespace Core {

template <class T>
class ControlledRandom {
 public:
  explicit ControlledRandom(std::vector<T> values) : _refList(std::move(values)), _workingList(_refList) {}

  // The next value of the cycle; T's default when built over no values.
  T GetRandom() {
    if (_workingList.empty()) return T{};
    auto index = size_t(Engine::Random::Range(0, int(_workingList.size())));
    T result = std::move(_workingList[index]);
    _workingList.erase(_workingList.begin() + std::ptrdiff_t(index));
    if (_workingList.empty()) _workingList = _refList;
    return result;
  }

 private:
  std::vector<T> _refList;      // the values of every cycle
  std::vector<T> _workingList;  // those not yet drawn in this cycle
};

}  // namespace Core
