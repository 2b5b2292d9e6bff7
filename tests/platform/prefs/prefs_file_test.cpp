// The preference file on disk: durability when the game is killed, damaged
// files, folders the game may not write, and reading for tools.
#include "platform/prefs/prefs_files.h"
#include "platform/prefs/sqlite_prefs.h"
#include "tests/platform/prefs/prefs_test_support.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Engine::MemoryPrefs;
using Engine::PrefEntry;
using Engine::PrefsSnapshot;
using Engine::PrefsStore;
using Engine::PrefType;
using Engine::SqlitePrefs;
using PrefsTest::ReadBytes;
using PrefsTest::TempDir;
using PrefsTest::WriteBytes;

fs::path PrefsFile(const fs::path& dir) { return dir / Engine::kPrefsFileName; }

// Throws on failure, so a case that could not be set up fails its test instead of running against
// a folder without the FIFO.
void MakeFifo(const fs::path& path) {
  if (mkfifo(path.c_str(), 0666) != 0) throw std::runtime_error("cannot make the FIFO " + path.string());
}

// Opens a store, lets the callback write to it and closes it on return, so the caller finds
// finished files. The folder need not exist beforehand. An empty File() means the store fell back
// to memory; the assertion then leaves this function only, not the calling test.
void Save(const fs::path& dir, const std::function<void(PrefsStore&)>& write) {
  auto store = SqlitePrefs::Open(dir);
  ASSERT_FALSE(store->File().empty());
  write(*store);
}

// Goes to SQLite directly, past the store, to build contents the store would not write itself.
// Opening a path that does not exist starts a new database there.
void RawSql(const fs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

// A real preference file with enough rows to span many pages, cut short.
void SaveTruncated(const fs::path& dir) {
  // The values alone come to 300 * 150 = 45000 bytes.
  Save(dir, [](PrefsStore& store) {
    for (int i = 0; i < 300; ++i) store.SetString("quest." + std::to_string(i), std::string(150, 'q'));
  });
  const std::string bytes = ReadBytes(PrefsFile(dir));
  // A database file is a whole number of pages of at least 512 bytes, their size a power of two,
  // so half the length plus 123 falls inside a page and not on a boundary.
  WriteBytes(PrefsFile(dir), std::string_view(bytes).substr(0, bytes.size() / 2 + 123));
}

// Renders entries as text, so that two stores can be compared with one string comparison and a
// mismatch can be printed.
std::string Dump(const std::vector<PrefEntry>& entries) {
  std::ostringstream out;
  Engine::DumpPrefs(MemoryPrefs(entries), out);
  return out.str();
}

// Kills and reaps a forked child on every way out of a test.
class Child {
 public:
  explicit Child(pid_t pid) : pid_(pid) {}
  ~Child() {
    // The guard matters: after Wait the pid is -1, and kill with -1 would signal every process
    // this user may signal.
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      Wait();
    }
  }
  // Only sends the signal; the child must still be reaped by Wait. Call it before Wait, which
  // gives up the pid.
  void Kill() { kill(pid_, SIGKILL); }
  int Wait() {
    int status = 0;
    waitpid(pid_, &status, 0);
    // Once reaped, the number may be given to another process, so it is forgotten here and the
    // destructor does nothing more.
    pid_ = -1;
    return status;
  }

 private:
  pid_t pid_;
};

// --- A killed writer ------------------------------------------------------

// Write number i. Keys come round again under other types, so the file sees
// replacements as well as inserts.
void WriteNumber(PrefsStore& store, uint32_t i) {
  // 37 and 3 share no factor, so a key changes type each time it comes round: slot-0 is an int at
  // 0, a float at 37 and a string at 74.
  const std::string key = "slot-" + std::to_string(i % 37);
  switch (i % 3) {
    case 0: store.SetInt(key, int32_t(i)); break;
    case 1: store.SetFloat(key, float(i) + 0.25f); break;
    // The apostrophe and the non-ASCII letters would show up any mistake in quoting or text
    // encoding.
    default: store.SetString(key, "write #" + std::to_string(i) + " it's; ünïcode"); break;
  }
}

// Runs in the forked child. A number goes down the pipe only after its write has returned, so each
// number the parent reads stands for a write the store has claimed to be done.
[[noreturn]] void WriteUntilKilled(const fs::path& dir, int ackFd) {
  Engine::Log::SetStderr(false);
  auto store = SqlitePrefs::Open(dir);
  for (uint32_t i = 0;; ++i) {
    WriteNumber(*store, i);
    // _exit leaves out the exit handlers and buffered output that the child inherited from the
    // test process.
    if (write(ackFd, &i, sizeof i) != ssize_t(sizeof i)) _exit(1);
  }
}

TEST(SqlitePrefsDurability, AKilledWriterLosesNoAcknowledgedWrite) {
  constexpr uint32_t kAcksBeforeKill = 300;
  TempDir dir;
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    close(fds[0]);
    WriteUntilKilled(dir.Path(), fds[1]);
  }
  Child child(pid);
  // The parent's copy of the write end has to go, or the read below would never see the end of the
  // pipe after the child dies.
  close(fds[1]);
  uint32_t acks = 0;
  uint32_t ack = 0;
  // Reading goes on after the kill, because the child may have acknowledged more writes before the
  // signal reached it. Those count too, so acks can end above 300.
  while (read(fds[0], &ack, sizeof ack) == ssize_t(sizeof ack)) {
    ASSERT_EQ(ack, acks);
    if (++acks == kAcksBeforeKill) child.Kill();
  }
  close(fds[0]);
  const int status = child.Wait();
  // A child that ended by itself, say on a failed pipe write, would prove nothing about being
  // killed.
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer stopped by itself";
  ASSERT_GE(acks, kAcksBeforeKill);

  // The write after the last acknowledged one may or may not have landed.
  MemoryPrefs acknowledged;
  // Replays the same numbers in memory to get the expected contents. With 300 acknowledgements
  // these are writes 0 to 299, and withNext adds write 300, which sets slot-4 to the int 300.
  for (uint32_t i = 0; i < acks; ++i) WriteNumber(acknowledged, i);
  MemoryPrefs withNext(acknowledged.All());
  WriteNumber(withNext, acks);
  const std::string expected = Dump(acknowledged.All());
  const std::string expectedWithNext = Dump(withNext.All());

  // Read comes before Open so that it meets the files just as the kill left them, before another
  // writer has had a chance to recover or change them.
  PrefsSnapshot snapshot = SqlitePrefs::Read(dir.Path());
  ASSERT_EQ(snapshot.status, PrefsSnapshot::Status::Ok) << snapshot.problem;
  const std::string read = Dump(snapshot.values->All());
  EXPECT_TRUE(read == expected || read == expectedWithNext) << read << "\nexpected\n" << expected;

  auto reopened = SqlitePrefs::Open(dir.Path());
  EXPECT_FALSE(reopened->File().empty());
  const std::string opened = Dump(reopened->All());
  EXPECT_TRUE(opened == expected || opened == expectedWithNext) << opened << "\nexpected\n" << expected;
}

TEST(SqlitePrefsDurability, AWriteTheFileRefusesIsLoggedAndKeptForTheSession) {
  TempDir dir;
  auto store = SqlitePrefs::Open(dir.Path());
  store->SetInt("lives", 3);
  std::vector<std::string> heard;
  // Added after the first SetInt, so exactly one notification is expected, from the write that the
  // file refuses.
  store->AddSetListener([&](const PrefEntry& e) { heard.push_back(e.key); });

  // Another connection holding the write lock makes the store's write fail.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(PrefsFile(dir.Path()).c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  {
    // The capture covers just the refused write, so the one line counted belongs to it.
    PrefsTest::LogCapture log;
    store->SetInt("lives", 2);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("\"lives\""), std::string::npos) << log.Lines()[0];
  }
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);

  // The session goes on with the new value, and listeners were told of it, although the file still
  // holds the old one.
  EXPECT_EQ(store->GetInt("lives", 0), 2);
  EXPECT_EQ(heard, std::vector<std::string>{"lives"});
  // The refused 2 lived only in this store. Closing it does not try the write again, even though
  // the lock is gone by now, so a new store reads 3.
  store.reset();
  EXPECT_EQ(SqlitePrefs::Open(dir.Path())->GetInt("lives", 0), 3);
}

// --- Damaged files --------------------------------------------------------

struct DamagedCase {
  // Becomes part of the test's name, so it must be unique in the list and hold only letters,
  // digits or underscores.
  const char* name;
  std::function<void(const fs::path& dir)> make;
  std::vector<std::string> moved;  // suffixes expected on the aside name ("" is the file itself)
};

// The tests receive an index into this list, and the range is taken from its size, so a new entry
// becomes a test without further changes.
const std::vector<DamagedCase>& DamagedCases() {
  static const std::vector<DamagedCase> cases = {
      {"GarbageBytes", [](const fs::path& dir) { WriteBytes(PrefsFile(dir), "not a database at all\n\x01\x02\xff"); },
       {""}},
      {"TruncatedDatabase", SaveTruncated, {""}},
      {"ForeignTableLayout",
       [](const fs::path& dir) {
         // The table has the name the store uses but other columns, so checking for the name alone
         // would accept it.
         RawSql(PrefsFile(dir), "CREATE TABLE prefs(name TEXT, v INTEGER); INSERT INTO prefs VALUES('lives', 3);");
       },
       {""}},
      // Another program's databases: not ours to add a table to.
      {"ForeignDatabase",
       [](const fs::path& dir) { RawSql(PrefsFile(dir), "CREATE TABLE scores(player TEXT, points INTEGER);"); },
       {""}},
      {"ForeignUserVersion", [](const fs::path& dir) { RawSql(PrefsFile(dir), "PRAGMA user_version = 42;"); }, {""}},
      {"ValueNotOfItsType",
       [](const fs::path& dir) {
         Save(dir, [](PrefsStore& store) { store.SetInt("lives", 3); });
         // The database stays sound and its layout is right; one int row now holds text. A single
         // such row is enough for the whole file to be moved aside.
         RawSql(PrefsFile(dir), "UPDATE prefs SET value = 'lots' WHERE key = 'lives'");
       },
       {""}},
      {"GarbageWithStaleJournals",
       [](const fs::path& dir) {
         // The journals have to move along with the file. Left under the old name, they would lie
         // beside the new database, where SQLite looks for that database's own journals.
         WriteBytes(PrefsFile(dir), "garbage");
         WriteBytes(PrefsFile(dir).string() + "-wal", "stale write-ahead log");
         WriteBytes(PrefsFile(dir).string() + "-journal", "stale rollback journal");
       },
       {"", "-journal", "-wal"}},
      {"JournalsWithoutTheirDatabase",
       [](const fs::path& dir) {
         // There is no main file here, so the first suffix is "-wal" and the test must strip it to
         // find the aside name.
         WriteBytes(PrefsFile(dir).string() + "-wal", "orphaned write-ahead log");
         WriteBytes(PrefsFile(dir).string() + "-shm", "orphaned index");
       },
       {"-wal", "-shm"}},
  };
  return cases;
}

// Takes the names the next minutes would move a file to, so the store has to
// find a free one.
void OccupyAsideNames(const fs::path& file) {
  const std::time_t now = std::time(nullptr);
  // Starts a second early and runs two minutes on, 122 steps in all, so the names are still taken
  // if the clock ticks before the store is opened.
  for (std::time_t t = now - 1; t <= now + 120; ++t) {
    WriteBytes(Engine::PrefsFiles::FreeAsideName(file, t), "someone else's file");
  }
}

class DamagedFile : public ::testing::TestWithParam<size_t> {};

TEST_P(DamagedFile, IsMovedAsideWithItsBytesAndTheGameStartsFromDefaults) {
  const DamagedCase& c = DamagedCases()[GetParam()];
  TempDir dir;
  const fs::path file = PrefsFile(dir.Path());
  c.make(dir.Path());
  OccupyAsideNames(file);
  std::map<std::string, std::string> original;
  // The bytes have to be read before Open moves the files away.
  for (const auto& suffix : c.moved) original[suffix] = ReadBytes(file.string() + suffix);
  // Taken after the occupied names are written, so they belong to the picture and can be told from
  // the name the store adds.
  const PrefsTest::Tree before = PrefsTest::Picture(dir.Path());

  PrefsTest::LogCapture log;
  auto store = SqlitePrefs::Open(dir.Path());
  // The store must be back on the usual path with a fresh file, not in memory.
  EXPECT_EQ(store->File(), file);
  EXPECT_TRUE(store->All().empty());

  // Everything that was there is still there under its name, except what moved.
  const PrefsTest::Tree after = PrefsTest::Picture(dir.Path());
  for (const auto& [name, content] : before) {
    // Only the occupied names are compared. The damaged files are meant to leave their old names,
    // and a new database takes the main one.
    if (name.rfind("prefs.sqlite.corrupt-", 0) == 0) {
      EXPECT_EQ(after.at(name), content) << name;
    }
  }
  std::set<std::string> added;
  for (const auto& [name, content] : after) {
    if (!before.count(name) && name.rfind("prefs.sqlite.corrupt-", 0) == 0) added.insert(name);
  }
  ASSERT_EQ(added.size(), c.moved.size());
  // The first name in order that carries the first suffix is the aside name plus that suffix.
  const std::string& first = c.moved.front();
  // The set is sorted and a bare name sorts before the same name with a suffix. With first empty,
  // every name matches, so the bare one is found; with "-wal", the four characters are cut off
  // below.
  const auto found = std::find_if(added.begin(), added.end(), [&](const std::string& n) { return n.ends_with(first); });
  ASSERT_NE(found, added.end());
  const std::string aside = found->substr(0, found->size() - first.size());
  for (const auto& suffix : c.moved) {
    // All parts must share one aside name, so that a database and its journals can still be
    // matched up later.
    ASSERT_TRUE(added.count(aside + suffix)) << aside + suffix;
    EXPECT_EQ(ReadBytes(dir.Path() / (aside + suffix)), original[suffix]) << suffix;
  }
  // One line for the whole move, however many files went, and it must name both the old path and
  // the new one.
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].find('\n'), std::string::npos) << log.Lines()[0];
  EXPECT_NE(log.Lines()[0].find(file.string()), std::string::npos) << log.Lines()[0];
  EXPECT_NE(log.Lines()[0].find((dir.Path() / aside).string()), std::string::npos) << log.Lines()[0];

  // Shows that the replacement file really saves: the value must outlive the store that wrote it.
  store->SetInt("after", 1);
  store.reset();
  EXPECT_EQ(SqlitePrefs::Open(dir.Path())->GetInt("after", 0), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedFile, ::testing::Range(size_t{0}, DamagedCases().size()),
                         [](const auto& info) { return std::string(DamagedCases()[info.param].name); });

// --- Folders the game may not write -----------------------------------------

struct LockedCase {
  const char* name;
  // Runs in the test process, before the child that opens the store is forked.
  std::function<fs::path(const fs::path& root)> make;  // returns the data folder to open
  int32_t saved;                                       // what "saved" reads this session
};

void Chmod(const fs::path& path, fs::perms perms) { fs::permissions(path, perms, fs::perm_options::replace); }

constexpr fs::perms kReadOnlyDir = fs::perms(0555);
constexpr fs::perms kReadOnlyFile = fs::perms(0444);

// In these cases the store must work from memory. A saved value of 9 means the old progress could
// still be read; -1 is the default OpenAndReport asks with, so nothing was read.
const std::vector<LockedCase>& LockedCases() {
  static const std::vector<LockedCase> cases = {
      {"ReadOnlyFolderWithProgress",
       [](const fs::path& root) {
         // The value must be saved first, since the steps after it take away the right to write.
         Save(root / "data", [](PrefsStore& store) { store.SetInt("saved", 9); });
         Chmod(PrefsFile(root / "data"), kReadOnlyFile);
         Chmod(root / "data", kReadOnlyDir);
         return root / "data";
       },
       9},
      {"ReadOnlyFolderWithoutFile",
       [](const fs::path& root) {
         fs::create_directory(root / "data");
         Chmod(root / "data", kReadOnlyDir);
         return root / "data";
       },
       -1},
      {"FolderCannotBeCreated",
       [](const fs::path& root) {
         // The data folder itself does not exist, and its parent refuses to have it made.
         fs::create_directory(root / "locked");
         Chmod(root / "locked", kReadOnlyDir);
         return root / "locked" / "tarnwick";
       },
       -1},
      {"UnreadableFileInWritableFolder",
       [](const fs::path& root) {
         Save(root / "data", [](PrefsStore& store) { store.SetInt("saved", 9); });
         // The folder stays writable, so the file could be moved aside. A file that cannot be read
         // is not shown to be damaged, and it has to stay where it is.
         Chmod(PrefsFile(root / "data"), fs::perms::none);
         Chmod(root / "data", fs::perms::all);
         return root / "data";
       },
       -1},
      {"NewerFormatInHeader",
       [](const fs::path& root) {
         Save(root / "data", [](PrefsStore& store) { store.SetInt("saved", 9); });
         // Only the write version at offset 18 is raised. The read version in the next byte stays
         // as it was, so SQLite may still read the file, and the 9 is expected back.
         std::string bytes = ReadBytes(PrefsFile(root / "data"));
         bytes[18] = 3;  // the format version a writer needs: newer than any SQLite 3 writes
         WriteBytes(PrefsFile(root / "data"), bytes);
         // Everyone may write the file and the folder, so permissions cannot be the reason for the
         // fallback.
         Chmod(PrefsFile(root / "data"), fs::perms(0666));
         Chmod(root / "data", fs::perms::all);
         return root / "data";
       },
       9},
      // Not regular files: read, they would block the game or stream into it without end.
      {"FifoInPlaceOfTheFile",
       [](const fs::path& root) {
         fs::create_directory(root / "data");
         MakeFifo(PrefsFile(root / "data"));
         return root / "data";
       },
       -1},
      {"FifoInPlaceOfTheJournal",
       [](const fs::path& root) {
         Save(root / "data", [](PrefsStore& store) { store.SetInt("saved", 9); });
         // The database itself is sound, but its log cannot be read. The session therefore starts
         // without the saved value instead of showing contents that may lack the latest writes.
         MakeFifo(PrefsFile(root / "data").string() + "-wal");
         return root / "data";
       },
       -1},
      {"LinkToDevZero",
       [](const fs::path& root) {
         fs::create_directory(root / "data");
         fs::create_symlink("/dev/zero", PrefsFile(root / "data"));
         return root / "data";
       },
       -1},
      {"GarbageInReadOnlyFolder",
       [](const fs::path& root) {
         fs::create_directory(root / "data");
         // In a writable folder this file would be moved aside; here it cannot be, so it must stay
         // untouched while the store falls back to memory.
         WriteBytes(PrefsFile(root / "data"), "garbage that cannot be moved");
         Chmod(PrefsFile(root / "data"), kReadOnlyFile);
         Chmod(root / "data", kReadOnlyDir);
         return root / "data";
       },
       -1},
  };
  return cases;
}

// Root may write anywhere, so the store runs in a child that has given that up.
bool DropRoot() {
  // An ordinary user is already bound by the permissions and needs no change.
  if (geteuid() != 0) return true;
  constexpr uid_t kNobody = 65534;
  // The user goes last: once root is given up, the process may no longer change its groups.
  return setgroups(0, nullptr) == 0 && setgid(kNobody) == 0 && setuid(kNobody) == 0;
}

// Runs in the forked child and sends its findings as prefixed lines, since a failed expectation
// here would not reach the parent's test result.
[[noreturn]] void OpenAndReport(const fs::path& dataDir, int reportFd) {
  std::ostringstream report;
  if (!DropRoot()) {
    report << "error: cannot give up root\n";
  } else {
    PrefsTest::LogCapture log;
    auto store = SqlitePrefs::Open(dataDir);
    // Writing must still work when the file cannot be used; the value is read back from the same
    // store.
    store->SetInt("probe", 42);
    report << "file:" << store->File().string() << "\nprobe:" << store->GetInt("probe", -1)
           << "\nsaved:" << store->GetInt("saved", -1) << "\n";
    for (const auto& line : log.Lines()) report << "log:" << line << "\n";
  }
  const std::string text = report.str();
  const bool sent = write(reportFd, text.data(), text.size()) == ssize_t(text.size());
  _exit(sent ? 0 : 1);
}

// Forks a child that opens the store and returns all it reported. An error text has none of the
// prefixes the test looks for, so it fails the test there.
std::string RunLockedOut(const fs::path& dataDir) {
  int fds[2];
  if (pipe(fds) != 0) return "error: pipe";
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    OpenAndReport(dataDir, fds[1]);
  }
  Child child(pid);
  // Needed for the loop below to end: the pipe reports its end only when every copy of the write
  // end is closed.
  close(fds[1]);
  std::string report;
  char buffer[4096];
  // The pipe is emptied before Wait. Waiting first could hang, with the child stuck on a full pipe
  // and the parent waiting for it to exit.
  for (ssize_t got; (got = read(fds[0], buffer, sizeof buffer)) > 0;) report.append(buffer, size_t(got));
  close(fds[0]);
  child.Wait();
  return report;
}

class LockedOut : public ::testing::TestWithParam<size_t> {};

TEST_P(LockedOut, FallsBackToMemoryWithOneLineAndTouchesNothing) {
  const LockedCase& c = LockedCases()[GetParam()];
  TempDir root;
  // The child may run as another user, who needs to be able to pass through this folder to reach
  // the case inside it.
  Chmod(root.Path(), fs::perms(0755));
  const fs::path dataDir = c.make(root.Path());
  // Taken once the case is complete, so that any difference later comes from the store.
  const PrefsTest::Tree before = PrefsTest::Picture(root.Path());

  const std::string report = RunLockedOut(dataDir);

  EXPECT_EQ(PrefsTest::Picture(root.Path()), before);
  std::istringstream lines(report);
  std::vector<std::string> logs;
  // The question mark tells a missing "file:" line from one with an empty path. Only the empty
  // path means that the store fell back to memory.
  std::string line, file = "?", probe, saved;
  while (std::getline(lines, line)) {
    if (line.rfind("file:", 0) == 0) file = line.substr(5);
    if (line.rfind("probe:", 0) == 0) probe = line.substr(6);
    if (line.rfind("saved:", 0) == 0) saved = line.substr(6);
    if (line.rfind("log:", 0) == 0) logs.push_back(line.substr(4));
  }
  EXPECT_EQ(file, "") << report;
  EXPECT_EQ(probe, "42") << report;
  EXPECT_EQ(saved, std::to_string(c.saved)) << report;
  EXPECT_EQ(logs.size(), 1u) << report;
}

INSTANTIATE_TEST_SUITE_P(Cases, LockedOut, ::testing::Range(size_t{0}, LockedCases().size()),
                         [](const auto& info) { return std::string(LockedCases()[info.param].name); });

// --- Two processes on one folder ---------------------------------------------

// Waits for the go, opens the store, saves its own key and reports whether
// the store is the file and what was logged.
[[noreturn]] void OpenTogether(const fs::path& dataDir, int goFd, int reportFd, int id) {
  char go = 0;
  // Blocks until the parent writes, so that both children are already running when they open the
  // store.
  if (read(goFd, &go, 1) != 1) _exit(1);
  std::ostringstream report;
  {
    PrefsTest::LogCapture log;
    auto store = SqlitePrefs::Open(dataDir);
    store->SetInt("process-" + std::to_string(id), id);
    report << "process " << id << (store->File().empty() ? " fell back" : " saves to the file") << "\n";
    for (const auto& line : log.Lines()) report << "process " << id << " logged: " << line << "\n";
  }
  const std::string text = report.str();
  _exit(write(reportFd, text.data(), text.size()) == ssize_t(text.size()) ? 0 : 1);
}

TEST(SqlitePrefsSharing, TwoProcessesStartingOnOneNewFolderBothSaveToIt) {
  // The window between the first look at the file and the creation of its
  // table is short: several rounds give the two openings a chance to meet in it.
  for (int round = 0; round < 12; ++round) {
    TempDir dir;
    // The folder does not exist yet, so the two openings also meet in creating it.
    const fs::path dataDir = dir.Path() / "new";
    int go[2], report[2];
    ASSERT_EQ(pipe(go), 0);
    ASSERT_EQ(pipe(report), 0);
    // Held by pointer because a copied Child would have the same pid, and the first copy destroyed
    // would kill the process.
    std::vector<std::unique_ptr<Child>> children;
    for (int id = 1; id <= 2; ++id) {
      const pid_t pid = fork();
      ASSERT_GE(pid, 0);
      if (pid == 0) {
        close(go[1]);
        close(report[0]);
        OpenTogether(dataDir, go[0], report[1], id);
      }
      children.push_back(std::make_unique<Child>(pid));
    }
    close(go[0]);
    close(report[1]);
    // One byte for each child. A single write releases both at nearly the same moment.
    ASSERT_EQ(write(go[1], "gg", 2), 2);
    close(go[1]);
    std::string reports;
    char buffer[4096];
    // Ends only when both children have exited, since each holds a write end.
    for (ssize_t got; (got = read(report[0], buffer, sizeof buffer)) > 0;) reports.append(buffer, size_t(got));
    close(report[0]);
    for (auto& child : children) EXPECT_EQ(child->Wait(), 0);
    std::vector<std::string> lines;
    std::istringstream in(reports);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // Either process may report first, so the lines are sorted. The exact comparison also fails on
    // any logged line or fallback.
    std::sort(lines.begin(), lines.end());
    ASSERT_EQ(lines, (std::vector<std::string>{"process 1 saves to the file", "process 2 saves to the file"}))
        << "round " << round;
    PrefsSnapshot snapshot = SqlitePrefs::Read(dataDir);
    ASSERT_EQ(snapshot.status, PrefsSnapshot::Status::Ok) << snapshot.problem;
    // Both keys must be there: neither process may have replaced the file or the table the other
    // had written to.
    EXPECT_EQ(snapshot.values->GetInt("process-1", 0), 1);
    EXPECT_EQ(snapshot.values->GetInt("process-2", 0), 2);
  }
}

// --- Reading for tools ------------------------------------------------------

struct ReadCase {
  const char* name;
  std::function<fs::path(const fs::path& root)> make;  // returns the data folder to read
  PrefsSnapshot::Status status;
  // Compared as a whole, with type and text, for an Ok status; for the others it stays empty.
  std::vector<PrefEntry> values;
};

const std::vector<ReadCase>& ReadCases() {
  static const std::vector<ReadCase> cases = {
      {"NoFolder", [](const fs::path& root) { return root / "nowhere"; }, PrefsSnapshot::Status::Missing, {}},
      {"NoFile",
       [](const fs::path& root) {
         fs::create_directory(root / "data");
         return root / "data";
       },
       PrefsSnapshot::Status::Missing,
       {}},
      {"Garbage",
       [](const fs::path& root) {
         fs::create_directory(root / "data");
         WriteBytes(PrefsFile(root / "data"), "garbage");
         return root / "data";
       },
       PrefsSnapshot::Status::Unreadable,
       {}},
      {"TruncatedDatabase",
       [](const fs::path& root) {
         SaveTruncated(root / "data");
         return root / "data";
       },
       PrefsSnapshot::Status::Unreadable,
       {}},
      {"Fifo",
       [](const fs::path& root) {
         fs::create_directory(root / "data");
         MakeFifo(PrefsFile(root / "data"));
         return root / "data";
       },
       PrefsSnapshot::Status::Unreadable,
       {}},
      {"LinkToDevUrandom",
       [](const fs::path& root) {
         fs::create_directory(root / "data");
         fs::create_symlink("/dev/urandom", PrefsFile(root / "data"));
         return root / "data";
       },
       PrefsSnapshot::Status::Unreadable,
       {}},
      {"FarTooLarge",
       [](const fs::path& root) {
         Save(root / "data", [](PrefsStore& store) { store.SetInt("saved", 9); });
         // The database was sound before it was stretched, so it is the size, one byte over the
         // limit, that must have it refused.
         fs::resize_file(PrefsFile(root / "data"), Engine::PrefsFiles::kMaxFileBytes + 1);
         return root / "data";
       },
       PrefsSnapshot::Status::Unreadable,
       {}},
      {"ForeignDatabase",
       [](const fs::path& root) {
         // The file is sound SQLite but holds no table of the store's, so it counts as unreadable
         // and not as empty preferences.
         fs::create_directory(root / "data");
         RawSql(PrefsFile(root / "data"), "CREATE TABLE scores(player TEXT, points INTEGER);");
         return root / "data";
       },
       PrefsSnapshot::Status::Unreadable,
       {}},
      {"LeftByAKilledGame",
       [](const fs::path& root) {
         // A game killed while it ran leaves its last writes in the -wal only.
         auto store = SqlitePrefs::Open(root / "game");
         store->SetInt("level", 5);
         fs::create_directory(root / "data");
         for (const char* suffix : {"", "-wal", "-shm"})
           fs::copy_file(PrefsFile(root / "game").string() + suffix, PrefsFile(root / "data").string() + suffix);
         // Closed only after the copies are made. Closing the last connection would fold the log
         // into the database and delete it, leaving nothing of a killed game to copy.
         store.reset();
         fs::remove_all(root / "game");
         return root / "data";
       },
       PrefsSnapshot::Status::Ok,
       {{"level", PrefType::Int, "5"}}},
      {"SavedProgress",
       [](const fs::path& root) {
         Save(root / "data", [](PrefsStore& store) {
           store.SetInt("level", 4);
           store.SetString("name", "Wren");
         });
         return root / "data";
       },
       PrefsSnapshot::Status::Ok,
       {{"level", PrefType::Int, "4"}, {"name", PrefType::String, "Wren"}}},
  };
  return cases;
}

class ReadForTools : public ::testing::TestWithParam<size_t> {};

// As on a full disk: no file may grow while it lives (the process is told by
// an error, not by SIGXFSZ).
class NoRoomOnTheDisk {
 public:
  NoRoomOnTheDisk() {
    getrlimit(RLIMIT_FSIZE, &saved_);
    // By default this signal ends the process; ignored, it lets the write that went too far return
    // an error.
    oldSignal_ = signal(SIGXFSZ, SIG_IGN);
    // Starts from the saved limits so that only the soft one drops to 0. An unprivileged process
    // could not raise a lowered hard limit again.
    rlimit none = saved_;
    none.rlim_cur = 0;
    setrlimit(RLIMIT_FSIZE, &none);
  }
  ~NoRoomOnTheDisk() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    signal(SIGXFSZ, oldSignal_);
  }

 private:
  rlimit saved_{};
  sighandler_t oldSignal_ = SIG_DFL;
};

TEST_P(ReadForTools, ReportsWhatIsThereAndChangesNothing) {
  const ReadCase& c = ReadCases()[GetParam()];
  TempDir root;
  const fs::path dataDir = c.make(root.Path());
  // Compared again after the read, so a journal or index file left behind would fail the test as
  // surely as a changed database.
  const PrefsTest::Tree before = PrefsTest::Picture(root.Path());

  PrefsTest::LogCapture log;
  // The lambda ends the limit as soon as Read returns. It holds for the whole process, so the
  // test's own output could fail under it when sent to a file.
  const PrefsSnapshot snapshot = [&] {
    NoRoomOnTheDisk full;  // reading needs no free space
    return SqlitePrefs::Read(dataDir);
  }();

  EXPECT_EQ(PrefsTest::Picture(root.Path()), before);
  EXPECT_TRUE(log.Lines().empty());
  ASSERT_EQ(snapshot.status, c.status) << snapshot.problem;
  if (c.status == PrefsSnapshot::Status::Ok) {
    EXPECT_EQ(snapshot.values->All(), c.values);
  } else {
    // Without an Ok status there are no values to use, and the message must name the file, even
    // when that file is missing.
    EXPECT_EQ(snapshot.values, nullptr);
    EXPECT_NE(snapshot.problem.find(PrefsFile(dataDir).string()), std::string::npos) << snapshot.problem;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadForTools, ::testing::Range(size_t{0}, ReadCases().size()),
                         [](const auto& info) { return std::string(ReadCases()[info.param].name); });

// --- Where the data folder is ---------------------------------------------

class Env {
 public:
  Env(const char* name, const char* value) : name_(name) {
    // Copied into a string because the pointer from getenv may no longer hold once the variable is
    // changed.
    if (const char* old = std::getenv(name)) old_ = old;
    // A null value removes the variable, which is a different case from setting it to an empty
    // string.
    value ? setenv(name, value, 1) : unsetenv(name);
  }
  // The optional keeps the same difference on the way back: a variable that was empty becomes
  // empty again, and one that was unset is removed. The name is kept as a bare pointer, so it must
  // outlive the object.
  ~Env() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(DefaultDataDir, FollowsXdgThenHomeThenTheWorkingFolder) {
  struct Case {
    const char* xdg;
    const char* home;
    fs::path expected;
  };
  // An empty variable counts as unset, and a relative XDG path is passed over for HOME. The folder
  // beside the game is used only when neither gives a path.
  const Case cases[] = {
      {"/xdg/data", "/home/wren", "/xdg/data/tarnwick"},
      {nullptr, "/home/wren", "/home/wren/.local/share/tarnwick"},
      {"", "/home/wren", "/home/wren/.local/share/tarnwick"},
      {"relative/data", "/home/wren", "/home/wren/.local/share/tarnwick"},
      {nullptr, nullptr, "./tarnwick-data"},
      {"", "", "./tarnwick-data"},
  };
  for (const Case& c : cases) {
    // Both variables are put back at the end of each round, so no case sees the values of the one
    // before.
    Env xdg("XDG_DATA_HOME", c.xdg);
    Env home("HOME", c.home);
    EXPECT_EQ(Engine::DefaultDataDir(), c.expected) << (c.xdg ? c.xdg : "(unset)") << " " << (c.home ? c.home : "(unset)");
  }
}

}  // namespace
