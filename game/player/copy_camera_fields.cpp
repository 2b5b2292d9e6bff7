/*
 * Copies the field of view in each late update, once both cameras are set.
 */
#include "game/player/copy_camera_fields.h"

namespace Tarnwick {

void CopyCameraFields::LateUpdate() {
  if (_fromCamera && _toCamera) _toCamera->SetFieldOfView(_fromCamera->fieldOfView());
}

}  // namespace Tarnwick
