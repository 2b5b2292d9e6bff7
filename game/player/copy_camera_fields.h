#pragma once
// Keeps the hands camera's zoom equal to the world camera's, so the hands
// zoom with the last-kill close-up. Runs late, after the frame's tweens.
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"
#include "platform/render/camera.h"

namespace Tarnwick {

class CopyCameraFields : public Engine::Behaviour {
  TW_REFLECT(CopyCameraFields, Engine::Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("_fromCamera", _fromCamera);
    v("_toCamera", _toCamera);
  }

  void LateUpdate() override;

 private:
  Engine::Ref<Engine::Camera> _fromCamera;
  Engine::Ref<Engine::Camera> _toCamera;
};

}  // namespace Tarnwick
