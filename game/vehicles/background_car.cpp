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
  Engine::Ref<BackgroundCar> self(this);
  const Engine::Vector3 end = spawner->position() + spawner->forward() * lenght;
  _trip = Tween::To([self] { return self ? self->transform()->position() : Engine::Vector3::zero(); },
                    [self](Engine::Vector3 p) {
                      if (self) self->transform()->SetPosition(p);
                    },
                    end, duration)
              .SetEase(Tween::Ease::Linear)
              .OnComplete([self] {
                if (self && self->_poolableElement) self->_poolableElement->Return();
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
