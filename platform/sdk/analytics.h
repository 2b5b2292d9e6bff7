#pragma once
// The analytics SDK, kept on the device: each event is one JSON line
// {"name": ..., "params": {...}} appended to <data dir>/analytics.jsonl and
// the same name and params in the trace event "analytics". Nothing is sent
// anywhere.
#include "platform/engine/enum.h"
#include "platform/engine/event.h"

#include <filesystem>
#include <string>

namespace Engine {

enum class ProgressionStatus { Start, Complete, Fail };
TW_ENUM(ProgressionStatus, Start, Complete, Fail)

namespace Analytics {

// The folder the host keeps the player's data in. Setting it ends the
// current session: Initialize again to record into the new folder.
void SetDataDir(std::filesystem::path dir);
// Opens the events file (creating the folder if needed); true and OnReady
// once events can be recorded, false with the reason logged otherwise.
bool Initialize();
bool IsReady();
inline Event<> OnReady;

// Events before Initialize, or after it failed, are dropped with a warning.
// A design event is named by its identifier, params {} or {"value": v}.
void DesignEvent(const std::string& id);
void DesignEvent(const std::string& id, float value);
// Named "progression_start", "progression_complete" or "progression_fail",
// params {"progression": progression}.
void ProgressionEvent(ProgressionStatus status, const std::string& progression);

}  // namespace Analytics

}  // namespace Engine
