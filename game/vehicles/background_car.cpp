#include "game/vehicles/background_car.h"

#include "platform/engine/random.h"
#include "platform/engine/time.h"

namespace Tarnwick {

void BackgroundCar::StartMove(Engine::Transform* spawner, float duration, float lenght) {
  if (!spawner) return;
  Tween::Kill(this);
  transform()->SetPosition(spawner->position());
  transform()->SetRotation(spawner->rotation());
  for (const auto& skin : _skins)
    if (skin) skin->SetActive(false);
  if (!_skins.empty())
    if (const auto& skin = _skins[size_t(Engine::Random::Range(0, int(_skins.size())))]) skin->SetActive(true);
  if (!_poolableElement) _poolableElement.Reset(GetComponent<Core::PoolableElement>());
  const Engine::Vector3 end = spawner->position() + spawner->forward() * lenght;
  // The trip ends with the car (OnDisable, OnDestroy), so its steps may hold
  // the car itself; a bare pointer also keeps them off the heap.
  _trip = Tween::To([this] { return transform()->position(); }, [this](Engine::Vector3 p) { transform()->SetPosition(p); },
                    end, duration)
              .SetEase(Tween::Ease::Linear)
              .OnComplete([this] {
                if (_poolableElement) _poolableElement->Return();
              })
              .SetTarget(this);
}

void BackgroundCar::Update() {
  const float angle = kWheelSpin * Engine::Time::deltaTime * Engine::Mathf::Rad2Deg;
  for (const auto& wheel : _wheels)
    if (wheel) wheel->SetLocalRotation(wheel->localRotation() * Engine::Quaternion::AngleAxis(angle, Engine::Vector3::right()));
}

// Back in the pool (at the trip's end or a restart) the car stops where it is.
void BackgroundCar::OnDisable() { _trip.Kill(); }

void BackgroundCar::OnDestroy() { _trip.Kill(); }

}  // namespace Tarnwick
