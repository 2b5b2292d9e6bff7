/*
 * Builds the typed preference calls on three virtual functions: reads go through Find and parse
 * the entry's text, while writes format the value and pass through Set, which stores it with Put
 * and then tells the listeners. A map-backed store implements those functions in memory, and a
 * process-wide slot holds the store in use. The dump relies on All returning entries already
 * sorted.
 */
#include "platform/prefs/prefs.h"

#include "platform/prefs/pref_text.h"

#include <ostream>

namespace Engine {

const char* PrefTypeName(PrefType type) {
  switch (type) {
    case PrefType::Int: return "int";
    case PrefType::Float: return "float";
    case PrefType::String: return "string";
  }
  return "string";
}

int32_t PrefsStore::GetInt(std::string_view key, int32_t def) const {
  const PrefEntry* entry = Find(key);
  // The type is checked before the text, since an Int stored as "5" would also parse as a float.
  // Text of the right type that fails to parse gives the default too.
  if (!entry || entry->type != PrefType::Int) return def;
  return PrefText::ToInt(entry->value).value_or(def);
}

float PrefsStore::GetFloat(std::string_view key, float def) const {
  const PrefEntry* entry = Find(key);
  if (!entry || entry->type != PrefType::Float) return def;
  return PrefText::ToFloat(entry->value).value_or(def);
}

std::string PrefsStore::GetString(std::string_view key, std::string_view def) const {
  const PrefEntry* entry = Find(key);
  if (!entry || entry->type != PrefType::String) return std::string(def);
  return entry->value;
}

void PrefsStore::SetInt(std::string_view key, int32_t value) {
  Set({std::string(key), PrefType::Int, PrefText::FromInt(value)});
}

void PrefsStore::SetFloat(std::string_view key, float value) {
  Set({std::string(key), PrefType::Float, PrefText::FromFloat(value)});
}

void PrefsStore::SetString(std::string_view key, std::string_view value) {
  Set({std::string(key), PrefType::String, std::string(value)});
}

bool PrefsStore::HasKey(std::string_view key) const { return Find(key) != nullptr; }

std::vector<PrefEntry> PrefsStore::All() const { return Entries(); }

int PrefsStore::AddSetListener(SetListener listener) {
  listeners_.emplace_back(nextListener_, std::move(listener));
  return nextListener_++;
}

void PrefsStore::RemoveSetListener(int handle) {
  // An unknown or already removed handle matches nothing and is harmless, as handles count up and
  // are not reused.
  std::erase_if(listeners_, [handle](const auto& entry) { return entry.first == handle; });
}

void PrefsStore::Set(const PrefEntry& entry) {
  Put(entry);
  // Iterating over a copy keeps the loop valid when a listener's own call makes listeners_ grow or
  // shrink. A listener removed midway is therefore still called this once.
  auto snapshot = listeners_;
  for (auto& [handle, listener] : snapshot) listener(entry);
}

MemoryPrefs::MemoryPrefs(std::vector<PrefEntry> entries) {
  for (auto& entry : entries) {
    // The key is copied out first because the entry, which keeps its own key, is moved in whole.
    // When a key appears twice in the list, the later entry wins.
    std::string key = entry.key;
    entries_.insert_or_assign(std::move(key), std::move(entry));
  }
}

const PrefEntry* MemoryPrefs::Find(std::string_view key) const {
  // The map's transparent std::less<> lets a string_view be looked up without building a string.
  // The pointer returned stays valid across later Puts, but a Put to the same key changes what it
  // points at.
  auto it = entries_.find(key);
  return it == entries_.end() ? nullptr : &it->second;
}

void MemoryPrefs::Put(const PrefEntry& entry) { entries_.insert_or_assign(entry.key, entry); }

std::vector<PrefEntry> MemoryPrefs::Entries() const {
  std::vector<PrefEntry> all;
  all.reserve(entries_.size());
  for (const auto& [key, entry] : entries_) all.push_back(entry);
  return all;
}

namespace {
// Escaping the backslash itself keeps a real newline, written as \n, distinct from a stored
// backslash followed by n, written as \\n.
void WriteEscaped(std::ostream& out, std::string_view text) {
  for (char c : text) {
    switch (c) {
      case '\\': out << "\\\\"; break;
      case '\t': out << "\\t"; break;
      case '\n': out << "\\n"; break;
      case '\r': out << "\\r"; break;
      default: out << c;
    }
  }
}
}  // namespace

void DumpPrefs(const PrefsStore& store, std::ostream& out) {
  for (const PrefEntry& entry : store.All()) {
    WriteEscaped(out, entry.key);
    out << '\t' << PrefTypeName(entry.type) << '\t';
    WriteEscaped(out, entry.value);
    out << '\n';
  }
}

namespace Prefs {
namespace {
std::unique_ptr<PrefsStore>& Slot() {
  static std::unique_ptr<PrefsStore> store = std::make_unique<MemoryPrefs>();
  return store;
}
}  // namespace

PrefsStore& Store() { return *Slot(); }

void SetStore(std::unique_ptr<PrefsStore> store) {
  // Assigning destroys the previous store, so a reference obtained earlier from Store() must not
  // be used after this.
  Slot() = store ? std::move(store) : std::make_unique<MemoryPrefs>();
}
}  // namespace Prefs

}  // namespace Engine
