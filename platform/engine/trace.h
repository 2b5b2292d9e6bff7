#pragma once
// The trace: what happened in a run, as events with fields. The game and the
// engine emit; a host may listen (the headless runner writes JSON lines).
// Emitting with no listener costs one branch, but the fields passed are made
// all the same: a path that runs many times a frame asks Enabled() first.
#include <nlohmann/json.hpp>

#include <functional>
#include <string_view>

namespace Engine::Trace {

using Listener = std::function<void(std::string_view event, const nlohmann::json& fields)>;

void SetListener(Listener listener);  // an empty listener stops tracing
bool Enabled();
void Emit(std::string_view event, const nlohmann::json& fields);

}  // namespace Engine::Trace
