#pragma once
// The one-time star-rating prompt: armed when the player finishes a given
// early level and shown at the first level change at least a day later.
// Its stars, the store link and the window's slide join with the prompt.
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"

namespace Tarnwick {

class RateUs : public Engine::Behaviour {
  TW_REFLECT(RateUs, Engine::Behaviour)
 public:
  // Once (later calls do nothing): the cheat button that opens the prompt, and the window closed.
  void Init();
  // Armed, and the armed moment has come.
  bool IsNeedShow() const;
  // Arms the prompt for 24 hours from now.
  void SetupOnNextDay();
  // Opens (which disarms it: it shows once per arming) or closes the window.
  void SetActive(bool isActive);

 private:
  bool _isInited = false;
};

}  // namespace Tarnwick
