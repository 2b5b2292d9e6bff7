#pragma once
// The preference store: every bit of player progress and every setting lives
// here as a typed key/value pair (int32, float or string).
//
// Values are typed. A Get of a key that was stored under another type returns
// the caller's default, exactly as the phone engine's store does, so a key
// that changed type between versions reads as "not set" instead of as
// garbage. A Set of another type replaces both the value and the type.
// The game never deletes keys, so there is no Remove.
//
// Not thread-safe: use a store from the game thread only.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

enum class PrefType { Int, Float, String };

const char* PrefTypeName(PrefType type);  // "int", "float", "string"

// One stored preference. `value` is the value as text: decimal for Int, the
// shortest text that reads back to the same float for Float (std::to_chars,
// so "0.1", "-0", "inf", "nan"), the bytes as set for String.
struct PrefEntry {
  std::string key;
  PrefType type = PrefType::Int;
  std::string value;

  bool operator==(const PrefEntry&) const = default;
};

class PrefsStore {
 public:
  using SetListener = std::function<void(const PrefEntry&)>;

  virtual ~PrefsStore() = default;

  int32_t GetInt(std::string_view key, int32_t def) const;
  float GetFloat(std::string_view key, float def) const;
  std::string GetString(std::string_view key, std::string_view def) const;

  void SetInt(std::string_view key, int32_t value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);

  bool HasKey(std::string_view key) const;  // under any type
  std::vector<PrefEntry> All() const;       // sorted by key (byte order)

  // Listeners hear every Set, after the store has taken the value (for a
  // file store: after the write is durable, or after its failure was
  // logged), in subscription order. Each Set calls a snapshot of the list,
  // so a listener may add or remove listeners, itself included; the change
  // shows from the next Set on.
  int AddSetListener(SetListener listener);  // returns a handle
  void RemoveSetListener(int handle);

  // The file the values are kept in; empty when they live only in memory and
  // end with the process (the game can tell the player progress is not saved).
  virtual std::filesystem::path File() const = 0;

 protected:
  virtual const PrefEntry* Find(std::string_view key) const = 0;
  virtual void Put(const PrefEntry& entry) = 0;
  virtual std::vector<PrefEntry> Entries() const = 0;  // sorted by key

 private:
  void Set(const PrefEntry& entry);

  int nextListener_ = 1;
  std::vector<std::pair<int, SetListener>> listeners_;
};

// Values in memory only: tests, and the fallback when no file can be used.
class MemoryPrefs : public PrefsStore {
 public:
  explicit MemoryPrefs(std::vector<PrefEntry> entries = {});

  std::filesystem::path File() const override { return {}; }

 protected:
  const PrefEntry* Find(std::string_view key) const override;
  void Put(const PrefEntry& entry) override;
  std::vector<PrefEntry> Entries() const override;

 private:
  std::map<std::string, PrefEntry, std::less<>> entries_;
};

// The listing behind `tarnwick prefs dump`: one line per key,
// "key<TAB>type<TAB>value", sorted by key. Backslash, tab, newline and
// carriage return inside a key or value are written as \\ \t \n \r so that
// every key stays on one line.
void DumpPrefs(const PrefsStore& store, std::ostream& out);

// The store the game reaches. Until SetStore is called it is an empty
// MemoryPrefs. Replacing the store drops the old one and its listeners.
namespace Prefs {
PrefsStore& Store();
void SetStore(std::unique_ptr<PrefsStore> store);  // null puts back an empty MemoryPrefs
}  // namespace Prefs

}  // namespace Engine
