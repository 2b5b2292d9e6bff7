/*
 * Checks a store address, logs and traces the attempt, and hands an accepted address to the opener
 * the host has set.
 */
#include "platform/sdk/store.h"

#include "platform/engine/log.h"
#include "platform/engine/trace.h"

#include <utility>

namespace Engine::Store {

namespace {
Opener& CurrentOpener() {
  static Opener opener;
  return opener;
}
}  // namespace

void SetOpener(Opener opener) { CurrentOpener() = std::move(opener); }

bool IsStoreAddress(std::string_view address) {
  std::string_view rest;
  for (std::string_view scheme : {"market://", "https://"})
    if (address.starts_with(scheme)) rest = address.substr(scheme.size());
  if (rest.empty()) return false;
  for (char c : rest)
    if (c <= ' ' || c > '~' || c == '"' || c == '\'' || c == '\\' || c == '`') return false;
  return true;
}

bool OpenPage(std::string_view address) {
  const bool allowed = IsStoreAddress(address);
  const std::string text(address);
  if (allowed)
    Log::Info("Store: opening " + text);
  else
    Log::Error("Store: \"" + text + "\" is not a store page address; it is not opened");
  Trace::Emit("store", {{"address", text}, {"opened", allowed}});
  // Without an opener nothing opens, yet the result is still true.
  if (allowed && CurrentOpener()) CurrentOpener()(text);
  return allowed;
}

}  // namespace Engine::Store
