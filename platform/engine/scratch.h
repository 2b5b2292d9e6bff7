#pragma once
// A list built and dropped within one call (the receivers of an event, the
// systems under an object), borrowed from storage that earlier calls gave
// back, so a call made every frame allocates nothing once it has run. Calls
// may nest: each borrow holds a vector of its own.
#include <utility>
#include <vector>

namespace Engine {

template <class T>
class Scratch {
 public:
  Scratch() {
    auto& spare = Spare();
    if (spare.empty()) return;
    items_ = std::move(spare.back());
    spare.pop_back();
  }
  ~Scratch() {
    items_.clear();
    Spare().push_back(std::move(items_));
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;

  std::vector<T>& operator*() { return items_; }
  std::vector<T>* operator->() { return &items_; }

 private:
  static std::vector<std::vector<T>>& Spare() {
    thread_local std::vector<std::vector<T>> spare;
    return spare;
  }
  std::vector<T> items_;
};

}  // namespace Engine
