#pragma once
// `tarnwick report`: the bot plays each level of the catalogue (the start
// list, then the loop list) from a fresh data folder, once well and once
// carelessly, and prints what it saw as a table (or JSON).
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace Headless {

struct ReportOptions {
  std::filesystem::path content;
  std::vector<int> levels;  // stored level indices; empty: the whole catalogue
  std::string format = "text";  // or "json"
  uint64_t seed = 1;
};

// "0,3,8-11": whole level indices and ranges of them, at most 10000.
bool ParseLevelList(const std::string& text, std::vector<int>& levels, std::string& error);

// Exit status: 0 when every level was won by the good run and lost by the
// careless one (where the bot could be careless on it); 1 otherwise; 2 for
// content the game cannot start on.
int Report(const ReportOptions& options, std::ostream& out);

}  // namespace Headless
