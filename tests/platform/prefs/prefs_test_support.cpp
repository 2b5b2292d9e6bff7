/*
 * Builds the scratch folders and stores that the preference tests run on. StoreUnderTest owns a
 * TempDir and, for the Sqlite kind, opens its store inside it; the store member is declared after
 * the folder, so it is destroyed first. Picture turns a folder into a map that can be compared
 * before and after an operation.
 */
#include "tests/platform/prefs/prefs_test_support.h"

#include "platform/prefs/sqlite_prefs.h"

#include <stdlib.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace PrefsTest {

namespace fs = std::filesystem;

TempDir::TempDir() {
  std::string name = (fs::temp_directory_path() / "tarnwick prefs #?% XXXXXX").string();
  // mkdtemp overwrites the six X characters in place, so it needs a writable buffer, and the path
  // is taken from it afterwards.
  if (!mkdtemp(name.data())) throw std::runtime_error("mkdtemp failed for " + name);
  path_ = name;
}

TempDir::~TempDir() {
  std::error_code ec;
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
  for (auto it = fs::recursive_directory_iterator(path_, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    // A folder gets its permissions back before the next increment tries to enter it.
    fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
  }
  fs::remove_all(path_, ec);
}

std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const fs::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

Tree Picture(const fs::path& root) {
  Tree tree;
  for (const auto& item : fs::recursive_directory_iterator(root)) {
    const auto status = item.symlink_status();
    std::string& entry = tree[fs::relative(item.path(), root).string()];
    // The mode is written in decimal, so 0644 shows as 420. A file that cannot be opened keeps
    // just this part.
    entry = "perms " + std::to_string(int(status.permissions()));
    if (!fs::is_regular_file(status)) continue;  // opening a FIFO would wait for a writer
    std::ifstream in(item.path(), std::ios::binary);
    if (in) entry += " bytes " + std::string(std::istreambuf_iterator<char>(in), {});
  }
  return tree;
}

const char* StoreKindName(StoreKind kind) { return kind == StoreKind::Memory ? "Memory" : "Sqlite"; }

StoreUnderTest::StoreUnderTest(StoreKind kind) : kind_(kind) {
  if (kind == StoreKind::Memory) {
    store_ = std::make_unique<Engine::MemoryPrefs>();
  } else {
    store_ = Engine::SqlitePrefs::Open(dir_.Path());
  }
}

Engine::PrefsStore& StoreUnderTest::Reopen() {
  if (kind_ == StoreKind::Sqlite) {
    // The old store is closed before the file is opened again, so what is read next comes from the
    // file.
    store_.reset();
    store_ = Engine::SqlitePrefs::Open(dir_.Path());
  }
  return *store_;
}

}  // namespace PrefsTest
