/*
 * Reads the marks once in Start and moves the object through them with an endless tween, which
 * OnDestroy stops.
 */
#include "game/player/infinity_finger.h"

#include "platform/engine/log.h"

namespace Tarnwick {

namespace {
void CollectBelow(const Engine::Transform* node, std::vector<const Engine::Transform*>& out) {
  // Depth first, a parent before its children: A with a child A1, then B, gives A, A1, B.
  for (const Engine::Transform* child : node->children()) {
    out.push_back(child);
    CollectBelow(child, out);
  }
}
}  // namespace

std::vector<Engine::Vector3> InfinityFinger::PathPoints() const {
  std::vector<const Engine::Transform*> marks;
  CollectBelow(_path.get(), marks);
  const Engine::Transform* space = transform()->parent();
  std::vector<Engine::Vector3> points;
  points.reserve(marks.size());
  for (const Engine::Transform* mark : marks)
    points.push_back(space ? space->InverseTransformPoint(mark->position()) : mark->position());
  return points;
}

void InfinityFinger::Start() {
  if (!_path) {
    Engine::Log::Error("InfinityFinger on \"" + gameObject()->name() + "\": _path is not set");
    return;
  }
  Engine::Transform* self = transform();
  _move = Tween::Path([self] { return self->localPosition(); }, [self](Engine::Vector3 p) { self->SetLocalPosition(p); },
                      PathPoints(), _duration)
              .SetEase(Tween::Ease::Linear)
              .SetLoops(-1, Tween::LoopType::Restart)
              .SetTarget(self);
}

// The tween holds a bare pointer to the transform and never ends by itself, so it must not outlive
// the object.
void InfinityFinger::OnDestroy() { _move.Kill(); }

}  // namespace Tarnwick
