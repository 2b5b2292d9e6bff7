#pragma once
// The blast of a super shot where its arrow lands. While one runs, hits and
// kills play no sounds of their own.
#include "engine/object.h"
#include "engine/reflect.h"

namespace Tarnwick {

class SuperShootEffect : public Engine::Behaviour {
  TW_REFLECT(SuperShootEffect, Engine::Behaviour)
 public:
  // A super shot is on its way or exploding, anywhere in the game.
  static bool IsActiveSuperShot() { return isActiveSuperShot_; }

 protected:
  static void SetActiveSuperShot(bool isActive) { isActiveSuperShot_ = isActive; }

 private:
  static inline bool isActiveSuperShot_ = false;
};

}  // namespace Tarnwick
