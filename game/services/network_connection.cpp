#include "game/services/network_connection.h"

#include "core/settings/service.h"
#include "core/settings/settings.h"
#include "platform/engine/trace.h"

namespace Tarnwick {

void NetworkConnection::Awake() {
  if (!Core::RegisterService(this, instance_)) return;
  StartCoroutine(Probe());
}

void NetworkConnection::OnDestroy() {
  Core::UnregisterService(this, instance_);
  _request.reset();
}

// A probe that has not answered within its timeout fails like one that was
// refused: a stalled network is no connection.
Engine::Routine NetworkConnection::Probe() {
  for (;;) {
    const auto& settings = *Core::Settings::GetSettingsObject<NetworkConnectionSettings>();
    _request = Engine::HttpRequest::Get(settings.ProbeAddress, settings.TimeoutSeconds,
                                        settings.ConnectTimeoutSeconds);
    // An answer is taken at the end of a frame at the earliest, even one that
    // came back at once: the first change then never fires inside Awake,
    // before the listeners of the frame that created the check are there.
    do {
      co_await Engine::WaitForEndOfFrame();
    } while (!_request->isDone());
    SetConnection(_request->error().empty());
    _request.reset();
    co_await Engine::WaitForSecondsRealtime(settings.ProbeIntervalSeconds);
  }
}

void NetworkConnection::SetConnection(bool isHasConnection) {
  if (isHasConnection == _isHasConnection) return;
  _isHasConnection = isHasConnection;
  Engine::Trace::Emit("connection", {{"online", isHasConnection}});
  OnChangedInternetConnection.Invoke(isHasConnection);
}

}  // namespace Tarnwick
