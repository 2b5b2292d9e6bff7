#include "game/ui/coin_flight.h"

namespace Tarnwick {

void CoinFlight::Awake() {
  _flights.resize(_coins.size());
  for (const auto& coin : _coins)
    if (coin) coin->gameObject()->SetActive(false);
}

void CoinFlight::Fly() {
  if (!_from || !_to) return;
  for (size_t i = 0; i < _coins.size(); ++i) {
    Engine::UI::RectTransform* coin = _coins[i].get();
    if (!coin || coin->gameObject()->activeSelf()) continue;
    coin->gameObject()->SetActive(true);
    coin->Place();  // laid out now, so that its first layout keeps the position set here
    coin->transform()->SetPosition(_from->transform()->position());
    Engine::Ref<Engine::Transform> target(coin->transform());
    _flights[i] = Tween::To([target] { return target ? target->position() : Engine::Vector3::zero(); },
                            [target](Engine::Vector3 p) {
                              if (target) target->SetPosition(p);
                            },
                            _to->transform()->position(), _duration)
                      .SetEase(Tween::Ease::InQuad)
                      .SetUpdate(true)
                      .OnComplete([target] {
                        if (target) target->gameObject()->SetActive(false);
                      });
    return;
  }
}

// A page that hides mid-flight shows no coins left hanging when it comes back.
void CoinFlight::OnDisable() {
  for (size_t i = 0; i < _flights.size(); ++i) {
    _flights[i].Kill();
    if (_coins[i]) _coins[i]->gameObject()->SetActive(false);
  }
}

}  // namespace Tarnwick
