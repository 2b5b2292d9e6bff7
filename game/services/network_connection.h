#pragma once
// The connectivity check: a long-lived service that asks a web page once a
// second whether the device is online and tells its listeners when the
// answer changes. The request runs on the HTTP client's own thread; a frame
// only reads whether it has finished.
#include "platform/engine/content.h"
#include "platform/engine/event.h"
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"
#include "platform/engine/routine.h"
#include "platform/net/http_request.h"

#include <memory>
#include <string>

namespace Tarnwick {

// Where and how patiently the check asks.
class NetworkConnectionSettings : public Engine::Asset {
  TW_REFLECT(NetworkConnectionSettings, Engine::Asset)
 public:
  template <class V>
  void Reflect(V& v) {
    Asset::Reflect(v);
    v("ProbeAddress", ProbeAddress);
    v("ConnectTimeoutSeconds", ConnectTimeoutSeconds);
    v("TimeoutSeconds", TimeoutSeconds);
    v("ProbeIntervalSeconds", ProbeIntervalSeconds);
  }
  std::string ProbeAddress = "https://example.com/";
  float ConnectTimeoutSeconds = 3.0f;  // a server that does not pick up
  float TimeoutSeconds = 5.0f;         // the whole answer
  float ProbeIntervalSeconds = 1.0f;   // real time between the end of one probe and the next
};

class NetworkConnection : public Engine::Behaviour {
  TW_REFLECT(NetworkConnection, Engine::Behaviour)
 public:
  static NetworkConnection* Instance() { return instance_.get(); }

  // Offline until the first probe finishes.
  bool IsHasConnection() const { return _isHasConnection; }
  // Raised with the new state, only when it changes.
  Engine::Event<bool> OnChangedInternetConnection;

  void Awake() override;
  void OnDestroy() override;

 private:
  Engine::Routine Probe();
  void SetConnection(bool isHasConnection);

  bool _isHasConnection = false;
  std::unique_ptr<Engine::HttpRequest> _request;  // the probe in flight
  static inline Engine::Ref<NetworkConnection> instance_;
};

}  // namespace Tarnwick
