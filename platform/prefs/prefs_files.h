#pragma once
// The file-system side of the preference file: what a file on disk holds
// before SQLite is let near it, and moving a damaged file out of the way.
#include <array>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Engine::PrefsFiles {

// Files SQLite keeps beside a database while it is open or after a crash.
// They belong to that database alone: beside another one they would be
// replayed into it.
inline constexpr std::array<std::string_view, 3> kCompanionSuffixes{"-journal", "-wal", "-shm"};

std::filesystem::path Companion(const std::filesystem::path& file, std::string_view suffix);
bool HasCompanion(const std::filesystem::path& file, std::string_view suffix);
bool HasAnyCompanion(const std::filesystem::path& file);

// A preference file holds a few dozen short values; one far larger is not
// ours and is left alone rather than read whole.
inline constexpr std::uintmax_t kMaxFileBytes = 64u << 20;

enum class Content {
  Missing,
  Database,     // an SQLite header, or empty (SQLite treats that as a new database)
  NotDatabase,  // anything else: never handed to SQLite, which might write into it
  Unreadable,   // exists but cannot be read (permissions, not a regular file, far too large...)
};
struct Probe {
  Content content = Content::Missing;
  std::string error;  // for Unreadable
};
Probe ProbeFile(const std::filesystem::path& file);

// "<file>.corrupt-YYYYMMDD-HHMMSS" for `when` (local time), with "-2", "-3"...
// appended until neither that name nor any companion of it exists.
std::filesystem::path FreeAsideName(const std::filesystem::path& file, std::time_t when);

struct Moved {
  std::filesystem::path file;  // the new name of `file`; companions get their suffix on it
  bool hadFile = false;        // false when only companions were there
  std::string companions;      // the companion suffixes moved, e.g. "-wal, -shm"
};
// Renames `file` (when present) and its companions to a free aside name.
// Returns what moved, or nullopt with `error` set when a rename failed.
std::optional<Moved> MoveAside(const std::filesystem::path& file, std::string& error);

}  // namespace Engine::PrefsFiles
