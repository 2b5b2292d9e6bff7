// Hands arbitrary bytes to the game as its preference file. Whatever the
// bytes, opening must give a working store, never crash, and a file the store
// chose to keep must hold what was written to it.
//
// The seeds in fuzz/corpus/prefs_file were made with the sqlite3 shell:
//   empty            an empty file
//   garbage          printf 'not a database\0\1\2\377'
//   valid.sqlite     PRAGMA page_size=512; PRAGMA journal_mode=WAL;
//                    CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL,
//                      value TEXT NOT NULL) WITHOUT ROWID;
//                    INSERT INTO prefs VALUES('lives','int','3'),('volume','float','0.75'),
//                      ('checkpoint','string','harbour-gate');
//   truncated.sqlite the first 700 bytes of valid.sqlite
//   foreign.sqlite   PRAGMA page_size=512; CREATE TABLE prefs(name TEXT, v INTEGER);
//                    INSERT INTO prefs VALUES('lives', 3);
//   other_program.sqlite  PRAGMA page_size=512; CREATE TABLE scores(player TEXT, points INTEGER);
//                    INSERT INTO scores VALUES('wren', 12);
#include "fuzz/fuzz_scratch.h"
#include "platform/engine/log.h"
#include "platform/prefs/prefs.h"
#include "platform/prefs/sqlite_prefs.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

void Require(bool holds) {
  if (!holds) std::abort();
}

void ReadForTools(const fs::path& dataDir) {
  const Engine::PrefsSnapshot snapshot = Engine::SqlitePrefs::Read(dataDir);
  if (!snapshot.values) return;
  std::ostringstream out;
  Engine::DumpPrefs(*snapshot.values, out);
}

void PlayWith(Engine::PrefsStore& store) {
  store.GetInt("lives", 3);
  store.GetFloat("volume", 1.0f);
  store.GetString("checkpoint", "start");
  store.HasKey("name");
  store.All();
  store.SetInt("lives", 4);
  store.SetFloat("volume", 0.5f);
  store.SetString("checkpoint", "it's; a \"gate\"");
  Require(store.GetInt("lives", 0) == 4);
  Require(store.GetFloat("volume", 0.0f) == 0.5f);
  Require(store.GetString("checkpoint", "") == "it's; a \"gate\"");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const Fuzz::Scratch scratch("tarnwick-prefs-fuzz");
  Engine::Log::SetStderr(false);
  const fs::path dataDir = scratch.Fresh("data");
  {
    std::ofstream file(dataDir / Engine::kPrefsFileName, std::ios::binary);
    file.write(reinterpret_cast<const char*>(data), std::streamsize(size));
  }
  ReadForTools(dataDir);
  auto store = Engine::SqlitePrefs::Open(dataDir);
  PlayWith(*store);
  const bool kept = !store->File().empty();
  store.reset();
  if (kept) Require(Engine::SqlitePrefs::Open(dataDir)->GetInt("lives", 0) == 4);
  return 0;
}
