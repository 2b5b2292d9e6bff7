#pragma once
// The one-time star-rating prompt: armed when the player finishes a given
// early level and shown at the first level change at least a day later (by
// the game clock). A panel slides up over a dimmed screen with five stars;
// a tapped star fills it and those before it, and the rate button sends the
// rating. Four or five stars open the app's store page; closing sends a
// rating of none.
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"

#include <string>
#include <vector>

namespace Tarnwick {

class RateUs : public Engine::Behaviour {
  TW_REFLECT(RateUs, Engine::Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("_windowCanvasGroup", _windowCanvasGroup);
    v("_closeButtons", _closeButtons);
    v("_backgroundCanvasGroup", _backgroundCanvasGroup);
    v("_menu", _menu);
    v("_stars", _stars);
    v("_rateUsButton", _rateUsButton);
    v("_storePageAddress", _storePageAddress);
  }

  static constexpr float kBackgroundFadeTime = 0.3f;
  static constexpr float kMenuSlideTime = 0.5f;
  // The lowest star index (from 0) that counts as a good rating: four stars.
  static constexpr int kGoodRate = 3;

  // Once (later calls do nothing): the cheat button that opens the prompt,
  // the buttons bound, the panel below the screen and the window closed.
  void Init();
  // Armed, and the armed moment has come.
  bool IsNeedShow() const;
  // Arms the prompt for 24 hours from now.
  void SetupOnNextDay();
  // Opens (which disarms it: it shows once per arming) or closes the window.
  void SetActive(bool isActive);
  // The chosen star's index from 0; -1 before a star is tapped.
  int Rate() const { return _rate; }

  void OnEnable() override;
  void OnDestroy() override;

 private:
  void SetRate(int rate);
  void SendRate(int rateValue);
  void ShowStars(int upTo);

  Engine::Ref<Engine::UI::CanvasGroup> _windowCanvasGroup;
  std::vector<Engine::Ref<Engine::UI::Button>> _closeButtons;
  Engine::Ref<Engine::UI::CanvasGroup> _backgroundCanvasGroup;
  Engine::Ref<Engine::UI::RectTransform> _menu;
  std::vector<Engine::Ref<Engine::UI::Button>> _stars;
  Engine::Ref<Engine::UI::Button> _rateUsButton;
  std::string _storePageAddress = "market://details?id=com.velmorant.tarnwick";
  std::vector<Engine::Ref<Engine::UI::CanvasGroup>> _starCanvasGroups;  // each star's filled look
  Engine::Vector2 _canvasSize;
  bool _isInited = false;
  int _rate = -1;
  Tween::Handle _backgroundFade;
  Tween::Handle _menuSlide;
};

}  // namespace Tarnwick
