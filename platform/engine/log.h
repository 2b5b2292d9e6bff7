#pragma once
// The engine's log: levelled lines that go to stderr and to any number of
// extra sinks (the headless runner's trace is one).
#include <functional>
#include <string>
#include <string_view>

namespace Engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

const char* LogLevelName(LogLevel level);  // "debug", "info", "warning", "error"

namespace Log {
using Sink = std::function<void(LogLevel, std::string_view)>;

// Lines below the minimum level are dropped before they reach any sink.
void SetMinLevel(LogLevel level);
LogLevel MinLevel();
// stderr output can be switched off (tests, headless runs with a trace).
void SetStderr(bool enabled);
// stderr shows only lines at or above this level (default: every kept
// line); the sinks still get every kept line.
void SetStderrMinLevel(LogLevel level);

int AddSink(Sink sink);       // returns a handle for RemoveSink
void RemoveSink(int handle);

void Write(LogLevel level, std::string_view text);
inline void Debug(std::string_view text) { Write(LogLevel::Debug, text); }
inline void Info(std::string_view text) { Write(LogLevel::Info, text); }
inline void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
inline void Error(std::string_view text) { Write(LogLevel::Error, text); }
}  // namespace Log

}  // namespace Engine
