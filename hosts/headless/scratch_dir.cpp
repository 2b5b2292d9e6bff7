/*
 * Creates a uniquely named temporary folder and later deletes it with its contents; a failure
 * leaves path_ empty, and the destructor then removes nothing.
 */
#include "hosts/headless/scratch_dir.h"

#include <cstdlib>

namespace Headless {

ScratchDir::ScratchDir(const std::string& prefix) {
  std::error_code ec;
  std::string pattern = (std::filesystem::temp_directory_path(ec) / (prefix + "-XXXXXX")).string();
  if (!ec && ::mkdtemp(pattern.data())) path_ = pattern;
}

ScratchDir::~ScratchDir() {
  std::error_code ec;
  if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

}  // namespace Headless
