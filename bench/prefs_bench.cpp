// Get and Set of each value type, on the file store (a scratch folder in the
// system temp folder) and on the memory store. A file Set includes its fsync:
// that is the price of a write that survives the game being killed.
#include "platform/engine/log.h"
#include "platform/prefs/prefs.h"
#include "platform/prefs/sqlite_prefs.h"

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>

namespace {

namespace fs = std::filesystem;

// Each benchmark makes a Subject of its own, which opens a store of the wanted kind, fills it with
// keys and keeps a scratch folder for as long as it lives. The timed loops then call Get or Set
// through the common PrefsStore interface, so the same code measures both kinds. Setup and
// clean-up fall outside the loops, and no value carries over from one run to the next.
class ScratchFolder {
 public:
  ScratchFolder() {
    // mkdtemp overwrites the six X's in place with a unique ending, so it needs a writable buffer,
    // and `name` holds the real path afterwards.
    std::string name = (fs::temp_directory_path() / "tarnwick-prefs-bench-XXXXXX").string();
    if (!mkdtemp(name.data())) throw std::runtime_error("mkdtemp failed for " + name);
    path_ = name;
  }
  ~ScratchFolder() {
    // Taking the error code keeps remove_all from throwing file errors out of a destructor; a
    // folder that can't be removed is left behind.
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

enum class Kind { Memory, Sqlite };

// The store lives for one benchmark run; a few dozen other keys make the
// lookups realistic.
struct Subject {
  explicit Subject(Kind kind) {
    Engine::Log::SetStderr(false);
    store = kind == Kind::Memory ? std::make_unique<Engine::MemoryPrefs>() : Engine::SqlitePrefs::Open(folder.Path());
    // An empty File() means the store has no file behind it, and timing it under the Sqlite name
    // would not show the cost of file writes.
    if (kind == Kind::Sqlite && store->File().empty()) throw std::runtime_error("no preference file in the temp folder");
    // With the three keys below, the store holds 67.
    for (int i = 0; i < 64; ++i) store->SetInt("filler." + std::to_string(i), i);
    store->SetInt("lives", 3);
    store->SetFloat("volume", 0.75f);
    store->SetString("checkpoint", "harbour-gate");
  }
  // The folder must be declared before the store: it is then made first, ready for Open, and
  // destroyed last, after the store is gone.
  ScratchFolder folder;
  std::unique_ptr<Engine::PrefsStore> store;
};

template <Kind kind>
void GetInt(benchmark::State& state) {
  Subject subject(kind);
  // The key was set in Subject, so this times a lookup that finds its value, not the fallback to
  // the default.
  for (auto _ : state) benchmark::DoNotOptimize(subject.store->GetInt("lives", 0));
}

template <Kind kind>
void GetFloat(benchmark::State& state) {
  Subject subject(kind);
  for (auto _ : state) benchmark::DoNotOptimize(subject.store->GetFloat("volume", 0.0f));
}

template <Kind kind>
void GetString(benchmark::State& state) {
  Subject subject(kind);
  for (auto _ : state) benchmark::DoNotOptimize(subject.store->GetString("checkpoint", ""));
}

template <Kind kind>
void SetInt(benchmark::State& state) {
  Subject subject(kind);
  int32_t value = 0;
  // The value differs from the stored one at each call (3 at first, then 1, 2, 3 and on), so no
  // Set repeats what is already there.
  for (auto _ : state) subject.store->SetInt("lives", ++value);
}

template <Kind kind>
void SetFloat(benchmark::State& state) {
  Subject subject(kind);
  float value = 0.0f;
  for (auto _ : state) subject.store->SetFloat("volume", value += 0.5f);
}

template <Kind kind>
void SetString(benchmark::State& state) {
  Subject subject(kind);
  const std::string values[] = {"harbour-gate", "bell-tower"};
  size_t i = 0;
  // The first index is 1, "bell-tower", because the store starts with "harbour-gate"; from there
  // the two alternate and every Set changes the value.
  for (auto _ : state) subject.store->SetString("checkpoint", values[++i & 1]);
}

BENCHMARK(GetInt<Kind::Memory>)->Name("Memory/GetInt");
BENCHMARK(GetFloat<Kind::Memory>)->Name("Memory/GetFloat");
BENCHMARK(GetString<Kind::Memory>)->Name("Memory/GetString");
BENCHMARK(SetInt<Kind::Memory>)->Name("Memory/SetInt");
BENCHMARK(SetFloat<Kind::Memory>)->Name("Memory/SetFloat");
BENCHMARK(SetString<Kind::Memory>)->Name("Memory/SetString");
BENCHMARK(GetInt<Kind::Sqlite>)->Name("Sqlite/GetInt");
BENCHMARK(GetFloat<Kind::Sqlite>)->Name("Sqlite/GetFloat");
BENCHMARK(GetString<Kind::Sqlite>)->Name("Sqlite/GetString");
// Waiting for the disk takes little processor time, so the file Sets are measured by wall clock;
// processor time would hide most of the fsync.
BENCHMARK(SetInt<Kind::Sqlite>)->Name("Sqlite/SetInt")->UseRealTime();
BENCHMARK(SetFloat<Kind::Sqlite>)->Name("Sqlite/SetFloat")->UseRealTime();
BENCHMARK(SetString<Kind::Sqlite>)->Name("Sqlite/SetString")->UseRealTime();

}  // namespace
