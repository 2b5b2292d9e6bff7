#pragma once
// A folder of the fuzz target's own under the system's temporary folder,
// removed when the process ends.
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace Fuzz {

class Scratch {
 public:
  explicit Scratch(const std::string& name) {
    std::string pattern = (std::filesystem::temp_directory_path() / (name + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data())) std::abort();
    path_ = pattern;
  }
  ~Scratch() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }
  // `name` inside the folder, emptied for the next input.
  std::filesystem::path Fresh(const std::string& name) const {
    std::error_code ec;
    std::filesystem::remove_all(path_ / name, ec);
    std::filesystem::create_directories(path_ / name);
    return path_ / name;
  }

 private:
  std::filesystem::path path_;
};

}  // namespace Fuzz
