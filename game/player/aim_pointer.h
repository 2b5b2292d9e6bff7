#pragma once
// The aiming area of the gameplay screen (a transparent element over the
// part of the screen that buttons leave free): a finger that goes down on it
// arms the weapon the main character holds. A finger that goes down on a
// button above it never reaches it, so a tap on the interface is not an aim.
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"
#include "platform/ui/pointer.h"

namespace Tarnwick {

// What a press on the aiming area arms: the weapon in the main character's hands.
class IAimPointerReceiver {
 public:
  virtual ~IAimPointerReceiver() = default;
  virtual void OnPointerDown() = 0;
};

// The active weapon below the main character, or null; hands that are put
// away are inactive, so their weapons are passed over.
IAimPointerReceiver* HeldWeapon();

class AimPointer : public Engine::Behaviour, public Engine::UI::IPointerDownHandler {
  TW_REFLECT(AimPointer, Engine::Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
  }

  // Only a press of the primary pointer in this very frame counts; a press
  // delivered any other way (a scripted click) arms nothing.
  void OnPointerDown(const Engine::UI::PointerEventData& e) override;
};

}  // namespace Tarnwick
