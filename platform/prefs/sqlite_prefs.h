#pragma once
// The preference file: prefs.sqlite in the game's data folder.
//
// Every Set is one autocommit write in WAL mode with synchronous=FULL, so it
// is on disk when Set returns and a killed process loses nothing already set.
// All values are also held in memory (loaded when the file is opened), so a
// Get never touches the disk.
#include "platform/prefs/prefs.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace Engine {

namespace Sqlite {
struct CloseDb {
  void operator()(sqlite3* db) const;
};
struct FinalizeStatement {
  void operator()(sqlite3_stmt* statement) const;
};
using Db = std::unique_ptr<sqlite3, CloseDb>;
using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;
}  // namespace Sqlite

inline constexpr const char* kPrefsFileName = "prefs.sqlite";

// $XDG_DATA_HOME/tarnwick (when set to an absolute path), else
// $HOME/.local/share/tarnwick, else ./tarnwick-data.
std::filesystem::path DefaultDataDir();

// What SqlitePrefs::Read found.
struct PrefsSnapshot {
  enum class Status { Ok, Missing, Unreadable };
  Status status = Status::Missing;
  std::unique_ptr<PrefsStore> values;  // a MemoryPrefs; set only when Ok
  std::string problem;                 // otherwise one line naming the file and why
};

class SqlitePrefs : public MemoryPrefs {
 public:
  // Opens dataDir/prefs.sqlite for the game, creating the folder and the file
  // when they are missing. Never throws and always returns a store:
  //  - A file that is not a preference database (not SQLite, failing
  //    PRAGMA quick_check, another table layout, a value that does not read
  //    as its type, another program's database: no prefs table but other
  //    tables or a user version), and journal files left without their database, are
  //    renamed beside it to prefs.sqlite.corrupt-YYYYMMDD-HHMMSS (local time;
  //    "-2", "-3"... added when that name is taken, nothing is overwritten),
  //    together with their -journal/-wal/-shm so that nothing of them is
  //    replayed into the new file. One error line names both files; the game
  //    goes on from defaults in a new file.
  //  - A folder or file that cannot be used (permissions, read-only folder,
  //    locked by another process, a failed rename) is left as it is: one
  //    warning line, and a MemoryPrefs holding what Read() could get from the
  //    file, so progress shows but nothing is saved this session (File() is
  //    empty).
  static std::unique_ptr<PrefsStore> Open(const std::filesystem::path& dataDir);

  // Reads dataDir/prefs.sqlite for tools such as `tarnwick prefs dump`.
  // Creates no folder and no database, moves and rewrites nothing, logs
  // nothing: a missing or damaged file is reported in the snapshot. It needs
  // no free space, so it works on a full disk. (The one file it may add is
  // the -shm index SQLite needs to read a -wal left by a running or killed
  // game, when that index is gone.) A dump is:
  //   PrefsSnapshot snapshot = SqlitePrefs::Read(dir);
  //   if (snapshot.status != PrefsSnapshot::Status::Ok) -> print snapshot.problem, fail
  //   else DumpPrefs(*snapshot.values, std::cout);
  static PrefsSnapshot Read(const std::filesystem::path& dataDir);

  std::filesystem::path File() const override { return file_; }

 protected:
  // Writes through to the file before keeping the value in memory. A failed
  // write is logged as an error and the value is still kept for the session.
  void Put(const PrefEntry& entry) override;

 private:
  SqlitePrefs(std::filesystem::path file, Sqlite::Db db, Sqlite::Statement write,
              std::vector<PrefEntry> entries);

  std::filesystem::path file_;
  Sqlite::Db db_;  // declared before write_, so the statement is finalized first
  Sqlite::Statement write_;
};

}  // namespace Engine
