// Slot storage, the per-update-type lists and the frame driver.
//
// Records live in fixed chunks that never move, so a record stays put while
// callbacks create more tweens. Every list a running update touches is
// reserved ahead (the free lists to the pool's capacity), so steady-state
// frames allocate nothing.
#include "platform/engine/log.h"
#include "platform/tween/internal.h"

#include <memory>
#include <variant>

namespace Tween::detail {

namespace {
constexpr uint32_t kChunkBits = 8;
constexpr uint32_t kChunkSize = 1u << kChunkBits;
constexpr int kUpdateTypes = 3;

struct Entry {
  uint32_t slot;
  uint32_t generation;
};

struct Pool {
  std::vector<std::unique_ptr<Record[]>> chunks;
  uint32_t used = 0;                 // slots handed out at least once
  std::vector<uint32_t> free;
  std::vector<uint32_t> releasing;   // waiting for the running callbacks to end
  std::vector<Entry> lists[kUpdateTypes];
  std::vector<Entry> pending;        // created since the last update began
  std::vector<std::vector<Engine::Vector3>> spareShakeKeys;
  std::vector<std::vector<Child>> spareChildren;
  uint64_t nextSerial = 0;
  int dispatchDepth = 0;
  bool updating = false;

  uint32_t Capacity() const { return uint32_t(chunks.size()) * kChunkSize; }
  void Grow() {
    chunks.push_back(std::make_unique<Record[]>(kChunkSize));
    free.reserve(Capacity());
    releasing.reserve(Capacity());
  }
};

Pool& State() {
  static Pool pool;
  return pool;
}

void Recycle(Record& r) {
  uint32_t slot = r.slot, generation = r.generation;
  if (auto* shake = std::get_if<ShakeCore>(&r.core)) {
    shake->keys.clear();
    State().spareShakeKeys.push_back(std::move(shake->keys));
  } else if (auto* sequence = std::get_if<SequenceCore>(&r.core)) {
    sequence->children.clear();
    State().spareChildren.push_back(std::move(sequence->children));
  }
  r = Record{};
  r.slot = slot;
  r.generation = generation;
  State().free.push_back(slot);
}

void FlushReleases() {
  Pool& p = State();
  // Destroying captured state can run game code that kills more tweens;
  // those queue up here and are recycled by this same loop.
  ++p.dispatchDepth;
  for (size_t i = 0; i < p.releasing.size(); ++i) Recycle(At(p.releasing[i]));
  p.releasing.clear();
  --p.dispatchDepth;
}

bool Listed(const Record& r, Entry e) { return r.alive && r.generation == e.generation && IsRoot(r); }

void MergePending() {
  Pool& p = State();
  for (Entry e : p.pending) {
    const Record& r = At(e.slot);
    if (Listed(r, e)) p.lists[int(r.updateType)].push_back(e);
  }
  p.pending.clear();
}

// Drops dead and nested entries; tweens whose update type changed move over
// through the pending list.
void Compact(UpdateType type) {
  Pool& p = State();
  auto& list = p.lists[int(type)];
  size_t kept = 0;
  for (Entry e : list) {
    const Record& r = At(e.slot);
    if (!Listed(r, e)) continue;
    if (r.updateType != type) {
      p.pending.push_back(e);
      continue;
    }
    list[kept++] = e;
  }
  list.resize(kept);
}

// Runs `act` on every root tween that `match`es and existed when the call began.
template <class Match, class Act>
int EachRoot(Match match, Act act) {
  DispatchScope scope;
  Pool& p = State();
  uint64_t createdBefore = p.nextSerial;
  uint32_t used = p.used;
  int touched = 0;
  for (uint32_t slot = 0; slot < used; ++slot) {
    Record& r = At(slot);
    if (!r.alive || !IsRoot(r) || r.serial >= createdBefore || !match(r)) continue;
    act(r);
    ++touched;
  }
  return touched;
}

void KillRoot(Record& r, bool complete) {
  if (complete && !r.complete) Finish(r);
  KillRecord(r);
}

bool Running(const Record& r) { return r.playing && !r.complete; }
}  // namespace

Record& At(uint32_t slot) { return State().chunks[slot >> kChunkBits][slot & (kChunkSize - 1)]; }

Record* Find(Id id) {
  if (id.slot >= State().used) return nullptr;
  Record& r = At(id.slot);
  return r.alive && r.generation == id.generation ? &r : nullptr;
}

Record& Acquire(bool listed) {
  Pool& p = State();
  uint32_t slot;
  if (!p.free.empty()) {
    slot = p.free.back();
    p.free.pop_back();
  } else {
    if (p.used == p.Capacity()) p.Grow();
    slot = p.used++;
  }
  Record& r = At(slot);
  r.slot = slot;
  r.alive = true;
  r.serial = p.nextSerial++;
  if (listed) p.pending.push_back({slot, r.generation});
  return r;
}

std::vector<Engine::Vector3> TakeShakeKeys() {
  auto& spare = State().spareShakeKeys;
  if (spare.empty()) return {};
  std::vector<Engine::Vector3> keys = std::move(spare.back());
  spare.pop_back();
  return keys;
}

std::vector<Child> TakeSequenceChildren() {
  auto& spare = State().spareChildren;
  if (spare.empty()) return {};
  std::vector<Child> children = std::move(spare.back());
  spare.pop_back();
  return children;
}

Record& NewTween(float duration) {
  Record& r = Acquire(true);
  r.duration = duration > 0.0f ? duration : 0.0;
  return r;
}

void Release(Record& r) {
  Pool& p = State();
  if (p.dispatchDepth > 0)
    p.releasing.push_back(r.slot);
  else
    Recycle(r);
}

DispatchScope::DispatchScope() { ++State().dispatchDepth; }
DispatchScope::~DispatchScope() {
  if (--State().dispatchDepth == 0) FlushReleases();
}

}  // namespace Tween::detail

namespace Tween {

using namespace detail;

void Update(UpdateType type, float scaledDelta, float unscaledDelta) {
  Pool& p = State();
  if (p.updating) {
    Engine::Log::Warning("Tween::Update called from a tween callback; ignored");
    return;
  }
  DispatchScope scope;
  p.updating = true;
  MergePending();
  double scaled = scaledDelta > 0.0f ? scaledDelta : 0.0;
  double unscaled = unscaledDelta > 0.0f ? unscaledDelta : 0.0;
  // Tweens created from here on go to `pending`, so this list holds still.
  const auto& list = p.lists[int(type)];
  for (size_t i = 0, n = list.size(); i < n; ++i) {
    Record& r = At(list[i].slot);
    if (!Listed(r, list[i]) || r.updateType != type || !Running(r)) continue;
    Step(r, r.independent ? unscaled : scaled);
  }
  Compact(type);
  p.updating = false;
}

int Kill(const void* target, bool complete) {
  if (!target) return 0;
  return EachRoot([&](const Record& r) { return r.target == target; },
                  [&](Record& r) { KillRoot(r, complete); });
}

int KillById(int tag, bool complete) {
  if (tag == 0) return 0;
  return EachRoot([&](const Record& r) { return r.tag == tag; }, [&](Record& r) { KillRoot(r, complete); });
}

int KillAll(bool complete) {
  return EachRoot([](const Record&) { return true; }, [&](Record& r) { KillRoot(r, complete); });
}

int Pause(const void* target) {
  if (!target) return 0;
  return EachRoot([&](const Record& r) { return r.target == target && Running(r); },
                  [](Record& r) { r.playing = false; });
}

int Play(const void* target) {
  if (!target) return 0;
  return EachRoot([&](const Record& r) { return r.target == target && !r.playing && !r.complete; },
                  [](Record& r) { r.playing = true; });
}

bool IsTweening(const void* target) {
  if (!target) return false;
  return EachRoot([&](const Record& r) { return r.target == target && !r.complete; }, [](Record&) {}) > 0;
}

int TotalPlaying() {
  return EachRoot([](const Record& r) { return Running(r); }, [](Record&) {});
}

void Reserve(int count) {
  Pool& p = State();
  while (int64_t(p.Capacity()) < int64_t(count)) p.Grow();
}

}  // namespace Tween
