/*
 * Decides from a file's kind, size and first 16 bytes whether it may go to SQLite, and renames a
 * file together with its companions under one unused name. Reading checks follow symbolic links,
 * because the target is what would be opened. Checks on names look at the link itself, because
 * that is what a rename moves or replaces.
 */
#include "platform/prefs/prefs_files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <system_error>

namespace Engine::PrefsFiles {

namespace fs = std::filesystem;

namespace {
constexpr char kSqliteMagic[] = "SQLite format 3";  // 16 bytes with its terminating NUL

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

std::string Stamp(std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

bool NameTaken(const fs::path& name) {
  std::error_code ec;
  // symlink_status also finds a link whose target is gone; a plain exists would call that name
  // free, and the rename would then replace the link.
  if (fs::exists(fs::symlink_status(name, ec))) return true;
  for (std::string_view suffix : kCompanionSuffixes) {
    if (fs::exists(fs::symlink_status(Companion(name, suffix), ec))) return true;
  }
  return false;
}

// Why `path` may not be read, when it is there (through any links) and is
// not a regular file of a size a preference file can have.
std::optional<std::string> NotRegular(const fs::path& path, const std::string& what) {
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  // Absence is no objection: companions are usually not there, and for the main file the fopen in
  // ProbeFile reports it as Missing.
  if (!fs::exists(status)) return std::nullopt;
  if (!fs::is_regular_file(status)) return what + " is not a regular file (a folder, device, FIFO or socket)";
  const std::uintmax_t size = fs::file_size(path, ec);
  // A file of exactly 67108864 bytes still passes. If the size cannot be read, this test is
  // skipped.
  if (!ec && size > kMaxFileBytes)
    return what + " holds " + std::to_string(size) + " bytes, more than a preference file of at most " +
           std::to_string(kMaxFileBytes);
  return std::nullopt;
}

bool Rename(const fs::path& from, const fs::path& to, std::string& error) {
  std::error_code ec;
  fs::rename(from, to, ec);
  if (ec) error = "cannot rename " + from.string() + " to " + to.string() + ": " + ec.message();
  return !ec;
}
}  // namespace

fs::path Companion(const fs::path& file, std::string_view suffix) {
  return fs::path(file.string() + std::string(suffix));
}

bool HasCompanion(const fs::path& file, std::string_view suffix) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(Companion(file, suffix), ec));
}

bool HasAnyCompanion(const fs::path& file) {
  for (std::string_view suffix : kCompanionSuffixes) {
    if (HasCompanion(file, suffix)) return true;
  }
  return false;
}

Probe ProbeFile(const fs::path& file) {
  // Only regular files go near fopen and SQLite: a FIFO would hold the game
  // at the open, a device would stream into it without end.
  if (auto why = NotRegular(file, "it")) return {Content::Unreadable, *why};
  for (std::string_view suffix : kCompanionSuffixes) {
    if (auto why = NotRegular(Companion(file, suffix), "its " + std::string(suffix))) return {Content::Unreadable, *why};
  }
  std::unique_ptr<std::FILE, FileCloser> f(std::fopen(file.c_str(), "rb"));
  if (!f) {
    // A link to a target that does not exist also ends here and counts as Missing.
    if (errno == ENOENT) return {Content::Missing, {}};
    return {Content::Unreadable, std::strerror(errno)};
  }
  char head[sizeof kSqliteMagic] = {};
  const size_t got = std::fread(head, 1, sizeof head, f.get());
  // This must come before the empty-file test: a read that fails at once also returns 0 bytes and
  // would otherwise pass for a new database.
  if (std::ferror(f.get())) return {Content::Unreadable, std::strerror(errno)};
  if (got == 0) return {Content::Database, {}};
  // The length is compared too, so a file of 1 to 15 bytes is NotDatabase even if it matches as
  // far as it goes.
  if (got == sizeof head && std::memcmp(head, kSqliteMagic, sizeof head) == 0) return {Content::Database, {}};
  return {Content::NotDatabase, {}};
}

fs::path FreeAsideName(const fs::path& file, std::time_t when) {
  const std::string base = file.string() + ".corrupt-" + Stamp(when);
  fs::path name = base;
  // With the plain name taken, the first one tried ends in "-2". Companions are tested as well, so
  // those moved later along with the file find their names free.
  for (int n = 2; NameTaken(name); ++n) name = base + "-" + std::to_string(n);
  return name;
}

std::optional<Moved> MoveAside(const fs::path& file, std::string& error) {
  // The name is chosen once for the whole group, so a moved database and its companions still
  // match: with the file at X, its "-wal" goes to X-wal.
  Moved moved{FreeAsideName(file, std::time(nullptr)), false, {}};
  std::error_code ec;
  moved.hadFile = fs::exists(fs::symlink_status(file, ec));
  // A failed rename ends the move at once, and renames already done stay done. Without a main
  // file, only the companions move and moved.file serves as their base name.
  if (moved.hadFile && !Rename(file, moved.file, error)) return std::nullopt;
  for (std::string_view suffix : kCompanionSuffixes) {
    if (!HasCompanion(file, suffix)) continue;
    if (!Rename(Companion(file, suffix), Companion(moved.file, suffix), error)) return std::nullopt;
    if (!moved.companions.empty()) moved.companions += ", ";
    moved.companions += suffix;
  }
  return moved;
}

}  // namespace Engine::PrefsFiles
