#pragma once
// The view cone of an enemy or a surveillance camera: a horizontal cone of
// a radius and an opening angle, turning with its object. It draws itself
// on the ground, cut short by obstacles, and lists the targets inside it
// with a clear line of sight. What a target means is its owner's business.
#include <vector>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/reflect.h"

namespace Tarnwick {

class FieldOfView : public Engine::Behaviour {
  TW_REFLECT(FieldOfView, Engine::Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("_viewRadius", _viewRadius);
    v("_viewAngle", _viewAngle);
  }

  // Rebuilds the cone mesh (each frame while the owner's AI is on).
  void DrawFieldOfView();
  // Rebuilds VisibleTargets (each physics step, by the owner).
  void FindVisibleTargets();
  // Tweens the cone's colour over `changeTime` seconds of scaled time.
  void SetColor(Engine::Color color, float changeTime);

  float ViewRadius() const { return _viewRadius; }
  float ViewAngle() const { return _viewAngle; }
  // The targets of the last scan, in the order found (the live list).
  const std::vector<Engine::GameObject*>& VisibleTargets() const { return _visibleTargets; }

 private:
  float _viewRadius = 10;
  float _viewAngle = 50;
  std::vector<Engine::GameObject*> _visibleTargets;
};

}  // namespace Tarnwick
