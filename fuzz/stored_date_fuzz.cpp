// Hands arbitrary text to the reader of the stored dates. It must never
// crash, and any date it reads must be written back to a text that reads as
// the same date.
#include "core/prefs/date_format.h"
#include "platform/engine/log.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Engine::Log::SetStderr(false);
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto date = Core::DateFormat::Read(text);
  if (date) {
    auto again = Core::DateFormat::Read(Core::DateFormat::Write(*date));
    if (!again || !(*again == *date)) std::abort();
  }
  return 0;
}
