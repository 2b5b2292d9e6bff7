#pragma once
// A data folder of its own in the temporary folder, removed with everything
// in it when this goes: what a replay and the report's runs play in.
#include <filesystem>
#include <string>

namespace Headless {

class ScratchDir {
 public:
  // "<temporary folder>/<prefix>-XXXXXX"; path() is empty when it could not be made.
  explicit ScratchDir(const std::string& prefix);
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace Headless
