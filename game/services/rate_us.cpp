/*
 * Stores the moment the prompt becomes due as text in the prefs and runs the window that collects
 * the rating. SetupOnNextDay writes that moment, IsNeedShow compares it with the game clock, and
 * opening through SetActive erases it. Star taps set the rate and unlock the rate button. Rating
 * and closing both report to analytics and then leave through SetActive(false), where the end of
 * the slide deactivates the object.
 */
#include "game/services/rate_us.h"

#include "core/cheat/cheat_manager.h"
#include "core/prefs/date_format.h"
#include "core/prefs/game_clock.h"
#include "core/prefs/prefs_container.h"
#include "game/services/analytics_manager.h"
#include "game/ui/ui_tweens.h"
#include "platform/sdk/store.h"
#include "platform/ui/canvas.h"

#include <chrono>

namespace Tarnwick {

void RateUs::Init() {
  if (_isInited) return;
  _isInited = true;
  // The menu outlives the scene, so its button holds the prompt weakly.
  Engine::Ref<RateUs> self(this);
  Core::CheatManager::AddButton(std::string(Core::CheatManager::kRootWindowName), "", "RateUs", [self] {
    if (self) self->SetActive(true);
  });
  Core::CheatManager::BuildCanvas();
  if (auto* canvas = GetComponentInParent<Engine::UI::Canvas>(true))
    if (auto* rect = canvas->GetComponent<Engine::UI::RectTransform>()) _canvasSize = {rect->rect().width, rect->rect().height};
  for (const auto& close : _closeButtons)
    if (close)
      close->onClick.Subscribe([self] {
        if (!self) return;
        AnalyticsManager::RateUs(0);
        self->SetActive(false);
      });
  if (_backgroundCanvasGroup) _backgroundCanvasGroup->SetAlpha(0);
  // Parks the panel one canvas height below its open place at y 0: with a canvas 1920 high it
  // waits at -1920, the same place a closing slide ends.
  if (_menu) _menu->SetAnchoredPosition({0, -_canvasSize.y});
  for (size_t j = 0; j < _stars.size(); ++j) {
    Engine::UI::CanvasGroup* filled = _stars[j] ? _stars[j]->GetComponentInChildren<Engine::UI::CanvasGroup>(true) : nullptr;
    // A star without a filled look still adds an empty entry, so an index here means the same star
    // as in _stars.
    _starCanvasGroups.emplace_back(filled);
    if (_stars[j])
      _stars[j]->onClick.Subscribe([self, j] {
        if (self) self->SetRate(int(j));
      });
  }
  if (_rateUsButton)
    _rateUsButton->onClick.Subscribe([self] {
      if (self) self->SendRate(self->_rate);
    });
  gameObject()->SetActive(false);
}

// The first showing sets the prompt up when the flow has not yet.
void RateUs::OnEnable() { Init(); }

void RateUs::OnDestroy() {
  _backgroundFade.Kill();
  _menuSlide.Kill();
}

bool RateUs::IsNeedShow() const {
  const std::string stored = Core::PrefsContainer::RateUsDateShow();
  // Empty text means not armed; text that Read cannot turn into a moment also keeps the prompt
  // hidden.
  if (stored.empty()) return false;
  const auto armed = Core::DateFormat::Read(stored);
  return armed && Core::GameClock::Now().utc >= armed->utc;
}

void RateUs::SetupOnNextDay() {
  Core::LocalDateTime moment = Core::GameClock::Now();
  // A full 24 hours, not the next calendar day: armed at 20:00, it is due from 20:00
  // UTC-equivalent time the day after.
  moment.utc += std::chrono::hours(24);
  Core::PrefsContainer::SetRateUsDateShow(Core::DateFormat::Write(moment));
}

void RateUs::SetActive(bool isActive) {
  if (isActive) {
    Core::PrefsContainer::SetRateUsDateShow("");
    gameObject()->SetActive(true);
    _rate = -1;
    ShowStars(-1);
    if (_rateUsButton) _rateUsButton->SetInteractable(false);
  } else if (!gameObject()->activeSelf()) {
    return;  // closed already
  }
  // Taps are blocked while the panel moves, and the slide's completion allows them again.
  if (_windowCanvasGroup) _windowCanvasGroup->SetInteractable(false);
  _backgroundFade.Kill();
  _menuSlide.Kill();
  _backgroundFade = UiTweens::AlphaTo(_backgroundCanvasGroup, isActive ? 1.0f : 0.0f, kBackgroundFadeTime);
  Engine::Ref<RateUs> self(this);
  _menuSlide = UiTweens::AnchoredMoveTo(_menu, {0, isActive ? 0.0f : -_canvasSize.y}, kMenuSlideTime)
                   .SetEase(isActive ? Tween::Ease::OutBack : Tween::Ease::InBack)
                   .OnComplete([self, isActive] {
                     if (!self) return;
                     // Deactivating only now keeps the panel visible until it has left the screen.
                     if (!isActive) self->gameObject()->SetActive(false);
                     if (self->_windowCanvasGroup) self->_windowCanvasGroup->SetInteractable(true);
                   });
}

void RateUs::SetRate(int rate) {
  if (_rateUsButton) _rateUsButton->SetInteractable(true);
  _rate = rate;
  ShowStars(rate);
}

void RateUs::ShowStars(int upTo) {
  // An upTo of 2 fills stars 0, 1 and 2; -1 empties them all.
  for (size_t i = 0; i < _starCanvasGroups.size(); ++i)
    if (_starCanvasGroups[i]) _starCanvasGroups[i]->SetAlpha(int(i) <= upTo ? 1.0f : 0.0f);
}

void RateUs::SendRate(int rateValue) {
  // Index 3 is reported as 4 stars and opens the store page; index 2 is reported as 3 and only
  // closes.
  AnalyticsManager::RateUs(rateValue + 1);
  if (rateValue >= kGoodRate) Engine::Store::OpenPage(_storePageAddress);
  SetActive(false);
}

}  // namespace Tarnwick
