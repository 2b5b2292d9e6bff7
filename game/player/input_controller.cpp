#include "game/player/input_controller.h"

#include "core/settings/service.h"
#include "platform/input/input.h"

namespace Tarnwick {

namespace {
constexpr int kPrimaryPointer = 0;
}  // namespace

void InputController::Awake() {
  // A duplicate must stop sampling at once, but an object cannot be destroyed
  // inside its own Awake: it leaves play now and goes at the frame's end.
  if (instance_ && instance_ != this) gameObject()->SetActive(false);
  if (!Core::RegisterService(this, instance_, Core::DuplicateRemoval::AtEndOfFrame)) return;
  _touchData = Tarnwick::TouchData();
}

void InputController::Update() {
  using Engine::Input;
  if (Input::GetMouseButtonDown(kPrimaryPointer)) {
    _touchData = Tarnwick::TouchData();
    OnTouched(_touchData);
  }
  if (Input::GetMouseButton(kPrimaryPointer)) {
    OnTouchHold(_touchData);
    _touchData = Tarnwick::TouchData(_touchData, Input::mousePosition());
  }
  if (Input::GetMouseButtonUp(kPrimaryPointer)) {
    OnTouchReleased(_touchData);
    _touchData = Tarnwick::TouchData();
  }
}

void InputController::OnDestroy() { Core::UnregisterService(this, instance_); }

}  // namespace Tarnwick
