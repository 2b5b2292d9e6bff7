// Hands arbitrary text to the script parser. Whatever the text, it must give
// commands or error lines that name a line of the text, never crash, and
// every number a command carries must be finite: the runner turns them into
// frame counts and positions.
#include "hosts/headless/script.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {
void Require(bool holds) {
  if (!holds) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const int lines = int(std::count(text.begin(), text.end(), '\n')) + 1;
  std::vector<Headless::ParseError> errors;
  const std::vector<Headless::Command> commands = Headless::ParseScript(text, errors);
  for (const auto& e : errors) Require(e.line >= 1 && e.line <= lines && !e.message.empty());
  if (!errors.empty()) return 0;
  for (const auto& c : commands) {
    Require(c.line >= 1 && c.line <= lines);
    for (float n : c.numbers) Require(std::isfinite(n));
  }
  return 0;
}
