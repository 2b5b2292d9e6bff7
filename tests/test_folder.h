#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>

namespace Tests {

// A scratch folder of the running test's own, under the system's temporary
// folder: named by the prefix, the process and the test, so that tests run in
// parallel never share one. It is the test's to remove. A parameterised test's
// name holds a '/', which would otherwise make the folder a subfolder whose
// parent stays behind after the test removed the folder.
inline std::filesystem::path TestFolder(std::string_view prefix) {
  std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
  std::replace(test.begin(), test.end(), '/', '-');
  return std::filesystem::temp_directory_path() /
         (std::string(prefix) + "-" + std::to_string(::getpid()) + "-" + test);
}

}  // namespace Tests
