#pragma once
// A camera that sweeps and watches while its station's AI is on. Its station
// switches it with the enemies; a shot breaks it.
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"

namespace Tarnwick {

class SurveillanceCamera : public Engine::Behaviour {
  TW_REFLECT(SurveillanceCamera, Engine::Behaviour)
 public:
  virtual void SetEnableAI(bool isEnable) { _isEnabledAi = isEnable; }
  bool IsEnabledAi() const { return _isEnabledAi; }
  // False once the camera has been shot: a broken camera alarms whoever sees it.
  bool IsWorking() const { return _isWorking; }

 protected:
  void SetWorking(bool isWorking) { _isWorking = isWorking; }

 private:
  bool _isEnabledAi = false;
  bool _isWorking = true;
};

}  // namespace Tarnwick
