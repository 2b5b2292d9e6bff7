#pragma once
// Multicast callback lists. Subscribers run in subscription order on a
// snapshot taken when the call starts: one added during a call is not called
// by it, one removed during a call is still called by it (as a copied list
// would), so a subscriber may unsubscribe itself or others safely. Invoking
// allocates nothing, and neither does subscribing again once as many
// subscribers as now have come and gone (a pooled enemy's kill event, taken
// and given back by each wave): removed entries are kept for new ones.
#include "platform/engine/small_function.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Engine {

using Subscription = uint64_t;

template <class... Args>
class Event {
 public:
  // Handlers holding a few references stay inside their entries.
  using Handler = SmallFunction<void(Args...)>;

  Subscription Subscribe(Handler handler) {
    std::unique_ptr<Entry> entry;
    if (spare_.empty()) {
      entry = std::make_unique<Entry>();
    } else {
      entry = std::move(spare_.back());
      spare_.pop_back();
    }
    entry->id = ++nextId_;
    entry->handler = std::move(handler);
    entry->addedAt = serial_;
    entry->removedAt = kAlive;
    entries_.push_back(std::move(entry));
    return nextId_;
  }
  Subscription operator+=(Handler handler) { return Subscribe(std::move(handler)); }

  void Unsubscribe(Subscription id) {
    for (auto& e : entries_)
      if (e->id == id && e->removedAt == kAlive) {
        e->removedAt = serial_;
        break;
      }
    Compact();
  }
  void operator-=(Subscription id) { Unsubscribe(id); }
  void Clear() {
    for (auto& e : entries_)
      if (e->removedAt == kAlive) e->removedAt = serial_;
    Compact();
  }

  bool HasSubscribers() const {
    for (auto& e : entries_)
      if (e->removedAt == kAlive) return true;
    return false;
  }
  size_t Count() const {
    size_t n = 0;
    for (auto& e : entries_) n += e->removedAt == kAlive;
    return n;
  }

  void Invoke(Args... args) {
    const uint64_t callSerial = ++serial_;
    const size_t count = entries_.size();
    ++depth_;
    for (size_t i = 0; i < count; ++i) {
      Entry* e = entries_[i].get();  // entries are stable; the vector may grow
      bool inSnapshot = e->addedAt < callSerial && (e->removedAt == kAlive || e->removedAt >= callSerial);
      if (inSnapshot) e->handler(args...);
    }
    --depth_;
    Compact();
  }
  void operator()(Args... args) { Invoke(args...); }

 private:
  static constexpr uint64_t kAlive = UINT64_MAX;
  struct Entry {
    Subscription id = 0;
    Handler handler;
    uint64_t addedAt = 0;
    uint64_t removedAt = kAlive;
  };
  // Removed entries leave the list; their handlers (and what they hold) go now.
  void Compact() {
    if (depth_ != 0) return;
    size_t kept = 0;
    for (auto& e : entries_) {
      if (e->removedAt == kAlive) {
        entries_[kept++] = std::move(e);
        continue;
      }
      e->handler = nullptr;
      spare_.push_back(std::move(e));
    }
    entries_.resize(kept);
  }

  std::vector<std::unique_ptr<Entry>> entries_;
  std::vector<std::unique_ptr<Entry>> spare_;
  uint64_t nextId_ = 0;
  uint64_t serial_ = 0;
  int depth_ = 0;
};

}  // namespace Engine
