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
    while (!_request->isDone()) co_await Engine::WaitForEndOfFrame();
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
