/*
 * Appends each accepted event as one JSON line to a file in the data folder and repeats it in the
 * trace. All calls share one state, and its open stream doubles as the ready flag: SetDataDir
 * closes it, Initialize opens it, and Record drops whatever arrives while it is closed. The public
 * event calls build a name and params and leave the writing to Record.
 */
#include "platform/sdk/analytics.h"

#include "platform/engine/log.h"
#include "platform/engine/trace.h"

#include <nlohmann/json.hpp>

#include <fstream>

namespace Engine::Analytics {

namespace {

constexpr const char* kFileName = "analytics.jsonl";

struct AnalyticsState {
  std::filesystem::path dataDir;
  std::ofstream file;
  bool writeFailed = false;  // reported once per session, so a full disk does not flood the log
};

AnalyticsState& S() {
  static AnalyticsState state;
  return state;
}

void Record(const std::string& name, nlohmann::json params) {
  AnalyticsState& s = S();
  if (name.empty()) {
    Log::Warning("Analytics: an event without a name dropped");
    return;
  }
  if (!s.file.is_open()) {
    Log::Warning("Analytics: \"" + name + "\" dropped: not initialised");
    return;
  }
  const nlohmann::json line = {{"name", name}, {"params", params}};
  // Flushed per line, so a crash loses nothing already recorded.
  // A line that cannot be written is lost, never the game: the stream is
  // cleared so that the next line is tried afresh.
  s.file << line.dump() << '\n' << std::flush;
  // The flush above makes a write error show here, on the line that hit it, not some lines later.
  if (!s.file) {
    if (!s.writeFailed)
      Log::Error("Analytics: cannot write " + (s.dataDir / kFileName).generic_string() +
                 "; events that cannot be written are dropped");
    s.writeFailed = true;
    s.file.clear();
  }
  // Traced even when the file write failed, but not for the events dropped above.
  Trace::Emit("analytics", line);
}

const char* ProgressionName(ProgressionStatus status) {
  switch (status) {
    case ProgressionStatus::Start: return "progression_start";
    case ProgressionStatus::Complete: return "progression_complete";
    case ProgressionStatus::Fail: return "progression_fail";
  }
  return "progression";
}

}  // namespace

void SetDataDir(std::filesystem::path dir) {
  AnalyticsState& s = S();
  s.file.close();
  s.dataDir = std::move(dir);
}

bool Initialize() {
  AnalyticsState& s = S();
  s.file.close();
  if (s.dataDir.empty()) {
    Log::Error("Analytics: no data folder set");
    return false;
  }
  // A failure here does not end the call: the open below decides, and `ec` only adds its cause to
  // the message.
  std::error_code ec;
  std::filesystem::create_directories(s.dataDir, ec);
  s.file.clear();
  s.writeFailed = false;
  s.file.open(s.dataDir / kFileName, std::ios::app | std::ios::binary);
  if (!s.file) {
    Log::Error("Analytics: cannot open " + (s.dataDir / kFileName).generic_string() +
               (ec ? " (" + ec.message() + ")" : ""));
    s.file.close();
    return false;
  }
  // The file is open by now, so a handler may record events. Each successful Initialize raises
  // this again.
  OnReady();
  return true;
}

bool IsReady() { return S().file.is_open(); }

void DesignEvent(const std::string& id) { Record(id, nlohmann::json::object()); }
// JSON keeps the float as a double, so 0.1f is written as 0.10000000149011612.
void DesignEvent(const std::string& id, float value) { Record(id, {{"value", value}}); }
void ProgressionEvent(ProgressionStatus status, const std::string& progression) {
  if (progression.empty()) {
    Log::Warning(std::string("Analytics: \"") + ProgressionName(status) + "\" without a progression dropped");
    return;
  }
  Record(ProgressionName(status), {{"progression", progression}});
}

}  // namespace Engine::Analytics
