#include "platform/prefs/sqlite_prefs.h"

#include "platform/engine/log.h"
#include "platform/prefs/pref_text.h"
#include "platform/prefs/prefs_files.h"

#include <sqlite3.h>

#include <cstdlib>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>

namespace Engine {

namespace fs = std::filesystem;

void Sqlite::CloseDb::operator()(sqlite3* db) const { sqlite3_close_v2(db); }
void Sqlite::FinalizeStatement::operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }

namespace {

// Compared with the text SQLite keeps for the table, so any other layout,
// older or foreign, is caught before the game writes into it.
constexpr char kSchema[] =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value TEXT NOT NULL) WITHOUT ROWID";
// The layout's version, kept in the header for the day the layout changes.
constexpr char kSetLayoutVersion[] = "PRAGMA user_version = 1";
constexpr char kWrite[] = "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)";

// Rides out a dump, a checkpoint or another process opening the file
// holding the lock for a moment.
constexpr int kBusyTimeoutMs = 1000;
constexpr int kBusyRetryMs = 5;

// Why a file cannot be used. Only corrupt files are moved aside; anything
// else (permissions, locks, a full disk) may pass and is left alone.
struct Problem {
  bool corrupt = false;
  std::string reason;
  bool busy = false;  // another connection holds the lock
};

// Reasons and keys can hold line breaks (quick_check reports several lines);
// a log entry stays one line.
std::string OneLine(std::string text) {
  for (char& c : text) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return text;
}

bool IsCorruption(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

Problem SqliteProblem(sqlite3* db, int rc) {
  std::string reason = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  const bool busy = (rc & 0xff) == SQLITE_BUSY;
  if (busy) reason = "another process holds it (" + reason + ")";
  return {IsCorruption(rc), std::move(reason), busy};
}

class Query {
 public:
  Query(sqlite3* db, const char* sql) : db_(db) {
    sqlite3_stmt* raw = nullptr;
    rc_ = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    statement_.reset(raw);
  }
  bool Next() {
    if (rc_ != SQLITE_OK && rc_ != SQLITE_ROW) return false;
    rc_ = sqlite3_step(statement_.get());
    return rc_ == SQLITE_ROW;
  }
  std::string_view Text(int column) const {
    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_.get(), column));
    return text ? std::string_view(text, sqlite3_column_bytes(statement_.get(), column)) : std::string_view();
  }
  std::optional<Problem> Failure() const {
    if (rc_ == SQLITE_OK || rc_ == SQLITE_ROW || rc_ == SQLITE_DONE) return std::nullopt;
    return SqliteProblem(db_, rc_);
  }

 private:
  sqlite3* db_;
  Sqlite::Statement statement_;
  int rc_ = SQLITE_OK;
};

std::optional<Problem> Exec(sqlite3* db, const char* sql) {
  Query query(db, sql);
  while (query.Next()) {
  }
  return query.Failure();
}

// The first column of the first row, or empty when there is none.
std::optional<Problem> QueryText(sqlite3* db, const char* sql, std::optional<std::string>& text) {
  Query query(db, sql);
  if (query.Next()) text = std::string(query.Text(0));
  return query.Failure();
}

// SQLite wants a URI to take options such as immutable; escaping every byte
// outside the plain set keeps '?', '#' and '%' in folder names literal.
bool PlainInUri(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' || c == '-' ||
         c == '.' || c == '_' || c == '~';
}

std::string FileUri(const fs::path& file, std::string_view parameter = {}) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  // "file://" puts an empty authority before an absolute path, so a path
  // starting with "//" is not read as a host name.
  std::string uri = file.is_absolute() ? "file://" : "file:";
  for (unsigned char c : file.string()) {
    if (PlainInUri(c)) {
      uri += char(c);
    } else {
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 15];
    }
  }
  if (!parameter.empty()) uri += "?" + std::string(parameter);
  return uri;
}

std::optional<Problem> OpenHandle(const std::string& uri, int flags, Sqlite::Db& db) {
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(uri.c_str(), &raw, flags | SQLITE_OPEN_URI, nullptr);
  db.reset(raw);
  if (rc != SQLITE_OK) return SqliteProblem(raw, rc);
  sqlite3_extended_result_codes(raw, 1);
  sqlite3_busy_timeout(raw, kBusyTimeoutMs);
  // The file comes from outside the game: its schema is not trusted to run
  // functions from triggers or views, and the connection refuses the tricks
  // that damage a database on purpose.
  sqlite3_db_config(raw, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  sqlite3_db_config(raw, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  return std::nullopt;
}

struct Contents {
  bool hasTable = false;
  std::vector<PrefEntry> rows;
};

std::optional<Problem> QuickCheck(sqlite3* db) {
  std::optional<std::string> verdict;
  if (auto problem = QueryText(db, "PRAGMA quick_check", verdict)) return problem;
  if (verdict != "ok") return Problem{true, "quick_check: " + verdict.value_or("no answer")};
  return std::nullopt;
}

std::optional<Problem> LoadRows(sqlite3* db, std::vector<PrefEntry>& rows) {
  Query query(db, "SELECT key, type, value FROM prefs ORDER BY key");
  while (query.Next()) {
    std::string key(query.Text(0));
    const auto type = PrefText::TypeFromName(query.Text(1));
    if (!type || !PrefText::IsValid(*type, query.Text(2))) return Problem{true, "bad value for key \"" + key + "\""};
    rows.push_back({std::move(key), *type, std::string(query.Text(2))});
  }
  return query.Failure();
}

// A file without the prefs table is taken only when it holds nothing: a new
// file, or one whose first write never finished. Anything else belongs to
// another program and is set aside, not converted.
std::optional<Problem> RequireEmpty(sqlite3* db) {
  std::optional<std::string> entry, version;
  if (auto problem = QueryText(db, "SELECT type || ' ' || name FROM sqlite_master LIMIT 1", entry))
    return problem;
  if (auto problem = QueryText(db, "PRAGMA user_version", version)) return problem;
  if (entry) return Problem{true, "not a preference file: no prefs table, but " + *entry};
  if (version != "0")
    return Problem{true, "not a preference file: no prefs table, but user version " + *version};
  return std::nullopt;
}

std::optional<Problem> ReadTable(sqlite3* db, Contents& contents) {
  contents = {};
  std::optional<std::string> schema;
  if (auto problem = QueryText(db, "SELECT sql FROM sqlite_master WHERE type = 'table' AND name = 'prefs'", schema)) {
    return problem;
  }
  if (!schema) return std::nullopt;
  if (*schema != kSchema) return Problem{true, "unknown layout of the prefs table"};
  contents.hasTable = true;
  return LoadRows(db, contents.rows);
}

// The reads share one transaction: another process creating the table of a
// new file at this moment is then seen wholly or not at all, never as a
// layout version without its table (which would look like a foreign file).
std::optional<Problem> ReadContents(sqlite3* db, Contents& contents) {
  if (auto problem = Exec(db, "BEGIN")) return problem;
  std::optional<Problem> problem = QuickCheck(db);
  if (!problem) problem = ReadTable(db, contents);
  if (!problem && !contents.hasTable) problem = RequireEmpty(db);
  if (problem) {
    Exec(db, "ROLLBACK");
    return problem;
  }
  return Exec(db, "COMMIT");
}

// Two connections switching one new file to WAL at the same moment would
// each wait for the other, so SQLite answers one of them busy at once instead
// of waiting; that one tries again until the busy timeout.
std::optional<Problem> SwitchToWal(sqlite3* db) {
  for (int waited = 0;; waited += kBusyRetryMs) {
    std::optional<std::string> mode;
    std::optional<Problem> problem = QueryText(db, "PRAGMA journal_mode=WAL", mode);
    if (!problem && mode != "wal")
      return Problem{false, "cannot use a write-ahead log (journal mode " + mode.value_or("?") + ")"};
    if (!problem || !problem->busy || waited >= kBusyTimeoutMs) return problem;
    sqlite3_sleep(kBusyRetryMs);
  }
}

// Runs only once the file is known to be good: switching to WAL rewrites its header.
// Another process may open the same new folder at the same moment, so the
// table is read again under the write lock and created only if still missing.
std::optional<Problem> MakeWritable(sqlite3* db, Contents& contents, Sqlite::Statement& write) {
  if (auto problem = SwitchToWal(db)) return problem;
  if (auto problem = Exec(db, "PRAGMA synchronous=FULL")) return problem;
  // Writing the layout version proves the file takes writes: SQLite quietly
  // opens some files read-only, such as one whose header claims a newer
  // format. A failed connection is closed, which rolls back what it began.
  if (auto problem = Exec(db, "BEGIN IMMEDIATE")) return problem;
  if (auto problem = Exec(db, kSetLayoutVersion)) return problem;
  if (auto problem = ReadTable(db, contents)) return problem;
  if (!contents.hasTable) {
    if (auto problem = Exec(db, kSchema)) return problem;
  }
  if (auto problem = Exec(db, "COMMIT")) return problem;
  sqlite3_stmt* raw = nullptr;
  const int rc = sqlite3_prepare_v3(db, kWrite, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
  write.reset(raw);
  if (rc != SQLITE_OK) return SqliteProblem(db, rc);
  return std::nullopt;
}

struct Opened {
  Sqlite::Db db;
  Sqlite::Statement write;
  Contents contents;
  std::optional<Problem> problem;

  void Close() {
    // Leave a damaged file's write-ahead log as it is rather than fold it in:
    // it is moved aside with the file, untouched.
    if (db && problem && problem->corrupt) sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    write.reset();
    db.reset();
  }
};

Opened OpenForWriting(const fs::path& file) {
  Opened opened;
  opened.problem = OpenHandle(FileUri(file), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, opened.db);
  if (!opened.problem && sqlite3_db_readonly(opened.db.get(), "main") == 1) {
    opened.problem = Problem{false, "the file is read-only"};
  }
  if (!opened.problem) opened.problem = ReadContents(opened.db.get(), opened.contents);
  if (!opened.problem) opened.problem = MakeWritable(opened.db.get(), opened.contents, opened.write);
  if (opened.problem) opened.Close();
  return opened;
}

// With no journal beside it the file alone is the whole truth, and reading it
// as immutable leaves no -wal or -shm behind. Beside a -wal its index (-shm)
// is only read, never rebuilt in place (SQLite builds a private one in memory
// when it must), so a read takes no free space: a full disk leaves the -wal
// and -shm of the write that failed.
Opened OpenForReading(const fs::path& file) {
  const bool wal = PrefsFiles::HasCompanion(file, "-wal");
  const bool alone = !wal && !PrefsFiles::HasCompanion(file, "-journal");
  const char* parameter = alone                                           ? "immutable=1"
                          : wal && PrefsFiles::HasCompanion(file, "-shm") ? "readonly_shm=1"
                                                                          : "";
  Opened opened;
  opened.problem = OpenHandle(FileUri(file, parameter), SQLITE_OPEN_READONLY, opened.db);
  if (!opened.problem) opened.problem = ReadContents(opened.db.get(), opened.contents);
  opened.Close();
  return opened;
}

std::unique_ptr<PrefsStore> FallBack(const fs::path& dataDir, const std::string& why) {
  Log::Warning(OneLine("prefs: " + why + "; progress will not be saved this session"));
  PrefsSnapshot snapshot = SqlitePrefs::Read(dataDir);
  if (snapshot.status == PrefsSnapshot::Status::Ok) return std::move(snapshot.values);
  return std::make_unique<MemoryPrefs>();
}

std::string MovedNames(const fs::path& file, const PrefsFiles::Moved& moved) {
  if (!moved.hadFile) return "the " + moved.companions + " of " + file.string();
  if (moved.companions.empty()) return file.string();
  return file.string() + " with its " + moved.companions;
}

// Returns why the file cannot be used when moving it failed.
std::optional<std::string> SetAside(const fs::path& file, const std::string& reason) {
  std::string error;
  const auto moved = PrefsFiles::MoveAside(file, error);
  if (!moved) return file.string() + " is unusable (" + reason + ") and could not be moved aside: " + error;
  Log::Error(OneLine("prefs: moved " + MovedNames(file, *moved) + " aside as " + moved->file.string() + " (" +
                     reason + "); starting from defaults"));
  return std::nullopt;
}

// Clears what must never reach SQLite: a file that is not a database, or
// journals whose database is gone (SQLite would replay them into a new one).
std::optional<std::string> ClearBadFiles(const fs::path& file) {
  const PrefsFiles::Probe probe = PrefsFiles::ProbeFile(file);
  if (probe.content == PrefsFiles::Content::Unreadable) return "cannot read " + file.string() + ": " + probe.error;
  if (probe.content == PrefsFiles::Content::NotDatabase) return SetAside(file, "not an SQLite database");
  if (probe.content == PrefsFiles::Content::Missing && PrefsFiles::HasAnyCompanion(file)) {
    return SetAside(file, "journal files without their database");
  }
  return std::nullopt;
}

}  // namespace

fs::path DefaultDataDir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / "tarnwick";
  const char* home = std::getenv("HOME");
  if (home && *home) return fs::path(home) / ".local" / "share" / "tarnwick";
  return fs::path(".") / "tarnwick-data";
}

SqlitePrefs::SqlitePrefs(fs::path file, Sqlite::Db db, Sqlite::Statement write, std::vector<PrefEntry> entries)
    : MemoryPrefs(std::move(entries)), file_(std::move(file)), db_(std::move(db)), write_(std::move(write)) {}

std::unique_ptr<PrefsStore> SqlitePrefs::Open(const fs::path& dataDir) {
  std::error_code ec;
  fs::create_directories(dataDir, ec);
  if (ec) return FallBack(dataDir, "cannot create the data folder " + dataDir.string() + ": " + ec.message());
  const fs::path file = dataDir / kPrefsFileName;
  if (auto why = ClearBadFiles(file)) return FallBack(dataDir, *why);
  // Judge the file read-only first: a writing connection would add a -wal
  // and -shm to a damaged file before its first read tells that it is damaged.
  std::optional<Problem> problem = OpenForReading(file).problem;
  Opened opened;
  if (!problem || !problem->corrupt) {
    opened = OpenForWriting(file);
    problem = opened.problem;
  }
  if (problem && problem->corrupt) {
    if (auto why = SetAside(file, problem->reason)) return FallBack(dataDir, *why);
    opened = OpenForWriting(file);
    problem = opened.problem;
  }
  if (problem) return FallBack(dataDir, "cannot use " + file.string() + ": " + problem->reason);
  return std::unique_ptr<PrefsStore>(
      new SqlitePrefs(file, std::move(opened.db), std::move(opened.write), std::move(opened.contents.rows)));
}

PrefsSnapshot SqlitePrefs::Read(const fs::path& dataDir) {
  const fs::path file = dataDir / kPrefsFileName;
  const PrefsFiles::Probe probe = PrefsFiles::ProbeFile(file);
  switch (probe.content) {
    case PrefsFiles::Content::Missing:
      return {PrefsSnapshot::Status::Missing, nullptr, "no preference file at " + file.string()};
    case PrefsFiles::Content::Unreadable:
      return {PrefsSnapshot::Status::Unreadable, nullptr, "cannot read " + file.string() + ": " + probe.error};
    case PrefsFiles::Content::NotDatabase:
      return {PrefsSnapshot::Status::Unreadable, nullptr, file.string() + " is not an SQLite database"};
    case PrefsFiles::Content::Database: break;
  }
  Opened opened = OpenForReading(file);
  if (opened.problem) {
    return {PrefsSnapshot::Status::Unreadable, nullptr, "cannot read " + file.string() + ": " + opened.problem->reason};
  }
  return {PrefsSnapshot::Status::Ok, std::make_unique<MemoryPrefs>(std::move(opened.contents.rows)), {}};
}

void SqlitePrefs::Put(const PrefEntry& entry) {
  sqlite3_stmt* write = write_.get();
  sqlite3_bind_text(write, 1, entry.key.data(), int(entry.key.size()), SQLITE_STATIC);
  sqlite3_bind_text(write, 2, PrefTypeName(entry.type), -1, SQLITE_STATIC);
  sqlite3_bind_text(write, 3, entry.value.data(), int(entry.value.size()), SQLITE_STATIC);
  if (sqlite3_step(write) != SQLITE_DONE) {
    Log::Error(OneLine("prefs: could not save \"" + entry.key + "\" to " + file_.string() + ": " +
                       sqlite3_errmsg(db_.get()) + " (kept for this session only)"));
  }
  sqlite3_reset(write);
  MemoryPrefs::Put(entry);
}

}  // namespace Engine
