/*
 * Filters log lines by level and hands the kept ones to stderr and then to the registered sinks,
 * before Write returns. The settings and sinks live in one state object created on first use.
 */
#include "platform/engine/log.h"

#include <cstdio>
#include <utility>
#include <vector>

namespace Engine {

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "info";
}

namespace {
struct LogState {
  LogLevel minLevel = LogLevel::Info;
  bool toStderr = true;
  // Applied after minLevel, so lowering it cannot bring back a line that minLevel drops.
  LogLevel stderrMinLevel = LogLevel::Debug;
  int nextHandle = 1;
  std::vector<std::pair<int, Log::Sink>> sinks;
};
LogState& State() {
  static LogState state;
  return state;
}
}  // namespace

namespace Log {
void SetMinLevel(LogLevel level) { State().minLevel = level; }
LogLevel MinLevel() { return State().minLevel; }
void SetStderr(bool enabled) { State().toStderr = enabled; }
void SetStderrMinLevel(LogLevel level) { State().stderrMinLevel = level; }

int AddSink(Sink sink) {
  auto& s = State();
  s.sinks.emplace_back(s.nextHandle, std::move(sink));
  return s.nextHandle++;
}

void RemoveSink(int handle) {
  auto& sinks = State().sinks;
  // An unknown or already removed handle erases nothing.
  std::erase_if(sinks, [handle](const auto& entry) { return entry.first == handle; });
}

void Write(LogLevel level, std::string_view text) {
  auto& s = State();
  if (level < s.minLevel) return;
  if (s.toStderr && level >= s.stderrMinLevel)
    std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), int(text.size()), text.data());
  // A sink may add or remove sinks; call a snapshot.
  auto snapshot = s.sinks;
  // A sink removed by another during this loop still gets this line; one added meanwhile starts
  // with a later Write.
  for (auto& [handle, sink] : snapshot) sink(level, text);
}
}  // namespace Log

}  // namespace Engine
