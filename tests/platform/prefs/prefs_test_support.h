#pragma once
// Helpers for the preference store tests: scratch folders, captured log
// lines, and exact pictures of a folder's files to prove nothing was touched.
#include "platform/engine/log.h"
#include "platform/prefs/prefs.h"
#include "tests/log_capture.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace PrefsTest {

// A fresh folder under the system temp folder, removed with everything in
// it (permissions restored first) when it goes. Its name holds a space, '#',
// '?' and '%' on purpose: a file URI would misread them if left unescaped.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Collects the log lines written while it lives, with stderr output off.
using LogCapture = Tests::LogCapture;

std::string ReadBytes(const std::filesystem::path& file);
void WriteBytes(const std::filesystem::path& file, std::string_view bytes);

// Every file and folder under `root`: relative name -> permissions, and the
// bytes of the files that can be read.
using Tree = std::map<std::string, std::string>;
Tree Picture(const std::filesystem::path& root);

// A store of each kind behind one face, so one table of cases runs on both.
enum class StoreKind { Memory, Sqlite };
const char* StoreKindName(StoreKind kind);

class StoreUnderTest {
 public:
  explicit StoreUnderTest(StoreKind kind);

  Engine::PrefsStore& Store() { return *store_; }
  // Closes and opens the file again; the memory store just stays.
  Engine::PrefsStore& Reopen();
  const std::filesystem::path& Dir() const { return dir_.Path(); }

 private:
  StoreKind kind_;
  TempDir dir_;
  std::unique_ptr<Engine::PrefsStore> store_;
};

}  // namespace PrefsTest
