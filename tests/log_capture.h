#pragma once

#include "platform/engine/log.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Tests {

// Collects the log lines written while it lives, of one level or of all,
// with the log's stderr output off.
class LogCapture {
 public:
  explicit LogCapture(std::optional<Engine::LogLevel> only = std::nullopt) {
    Engine::Log::SetStderr(false);
    handle_ = Engine::Log::AddSink([this, only](Engine::LogLevel level, std::string_view text) {
      if (!only || level == *only) lines_.emplace_back(text);
    });
  }
  ~LogCapture() {
    Engine::Log::RemoveSink(handle_);
    Engine::Log::SetStderr(true);
  }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<std::string>& Lines() const { return lines_; }

 private:
  int handle_ = 0;
  std::vector<std::string> lines_;
};

}  // namespace Tests
