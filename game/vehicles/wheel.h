#pragma once
// One wheel of an enemy car: the engine's wheel simulation under a visible
// model that follows it, the dust it kicks up, and the break-off of a
// wrecked car, when the model flies away as a body of its own.
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"
#include "platform/render/particle_system.h"

namespace Tarnwick {

class Wheel : public Engine::Behaviour {
  TW_REFLECT(Wheel, Engine::Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("_visual", _visual);
    v("_wheelCollider", _wheelCollider);
    v("_dust", _dust);
  }

  // How a broken wheel leaves the car: out to its side, a little up, and back.
  static constexpr float kBreakOutward = 3, kBreakUp = 2, kBreakBack = 10;

  // The model takes the simulated wheel's pose while the wheel runs.
  void UpdateVisual();
  // The wheel stops; a copy of its model flies off as a body of its own (BrokenWheel).
  void Break();
  void SetActiveDust(bool isEnabled);

  Engine::WheelCollider* WheelCollider() const { return _wheelCollider.get(); }
  Engine::Rigidbody* BrokenWheel() const { return _brokenWheel.get(); }
  bool IsDustEnabled() const { return _isDustEnabled; }

 private:
  Engine::Ref<Engine::Transform> _visual;
  Engine::Ref<Engine::WheelCollider> _wheelCollider;
  Engine::Ref<Engine::ParticleSystem> _dust;
  bool _isDustEnabled = false;
  Engine::Ref<Engine::Rigidbody> _brokenWheel;
};

}  // namespace Tarnwick
