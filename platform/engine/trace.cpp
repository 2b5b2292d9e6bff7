/*
 * Keeps one listener for the whole process and hands each emitted event straight to it; with an
 * empty listener, events are dropped.
 */
#include "platform/engine/trace.h"

namespace Engine::Trace {

namespace {
Listener& Current() {
  static Listener listener;
  return listener;
}
}  // namespace

void SetListener(Listener listener) { Current() = std::move(listener); }
bool Enabled() { return static_cast<bool>(Current()); }

void Emit(std::string_view event, const nlohmann::json& fields) {
  if (Current()) Current()(event, fields);
}

}  // namespace Engine::Trace
