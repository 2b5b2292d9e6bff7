#pragma once
// The start page shown while the level waits for its first tap: the group
// strip, the player's rank and its progress, the daily reward button from its level on, the lucky wheel button, the settings panel, and
// a full-screen tap area that starts the level.
#include "game/economy/rank_progress_menu.h"
#include "game/skins/skin_selector_window.h"
#include "game/ui/level_progression.h"
#include "game/ui/move_out_button.h"
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"
#include "platform/ui/graphic.h"
#include "platform/ui/pointer.h"
#include "platform/ui/selectable.h"

namespace Tarnwick {

class TapToStart : public Engine::Behaviour {
  TW_REFLECT(TapToStart, Engine::Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("_bowSelectorWindow", _bowSelectorWindow);
    v("_level", _level);
    v("_selectionBowButton", _selectionBowButton);
    v("_dailyRewardButton", _dailyRewardButton);
    v("_luckyWheelButton", _luckyWheelButton);
    v("_settingsMoveOut", _settingsMoveOut);
    v("_levelProgression", _levelProgression);
    v("_rankProgressMenu", _rankProgressMenu);
    v("_tapArea", _tapArea);
  }

  // Once, when the game starts: binds the page's buttons and sets up the
  // skin window. The page does nothing when shown before this.
  void Init();
  // The group strip for the current level and the rank for the stored experience.
  void RefreshPage();
  // The start of the level: analytics, the game state Gameplay, the super
  // shot control from its tutorial level on, the level's start, the
  // settings panel back in its place, and the held weapon armed so that the
  // starting touch aims. A tap starts on its release, whose release also
  // ends the arming (the interface runs before the touches of a frame): a
  // tap never aims or fires. A start touch that turns into a drag
  // (StartDragArea) starts while the finger is still down, and its drag aims.
  void PointerClick();
  bool IsInited() const { return _isInited; }
  SkinSelectorWindow* BowSelectorWindow() const { return _bowSelectorWindow.get(); }

  // Each time the page is shown: refreshed, and the daily reward button
  // offered from the daily reward level on; with a reward due the daily
  // reward page opens by itself in its place.
  void OnEnable() override;

 private:
  void OpenDailyReward();
  // The lucky wheel opens over the page, which waits under it.
  void OpenLuckyWheel();

  Engine::Ref<SkinSelectorWindow> _bowSelectorWindow;
  Engine::Ref<Engine::UI::Text> _level;  // designer-written
  Engine::Ref<Engine::UI::Button> _selectionBowButton;
  Engine::Ref<Engine::UI::Button> _dailyRewardButton;
  Engine::Ref<Engine::UI::Button> _luckyWheelButton;  // optional
  Engine::Ref<MoveOutButton> _settingsMoveOut;
  Engine::Ref<LevelProgression> _levelProgression;
  Engine::Ref<RankProgressMenu> _rankProgressMenu;
  Engine::Ref<Engine::UI::Button> _tapArea;
  bool _isInited = false;
};

// On the start page's tap area: a touch that goes down on it and drags
// before it lifts starts the level at once, so that the same drag aims (a
// drag is never a click, so the tap area's button stays silent).
class StartDragArea : public Engine::Behaviour,
                      public Engine::UI::IBeginDragHandler,
                      public Engine::UI::IDragHandler {
  TW_REFLECT(StartDragArea, Engine::Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("_tapToStart", _tapToStart);
  }

  void OnBeginDrag(const Engine::UI::PointerEventData& e) override;
  // The drag itself is the weapon's, through the touch it armed.
  void OnDrag(const Engine::UI::PointerEventData& e) override {}

 private:
  Engine::Ref<TapToStart> _tapToStart;
};

}  // namespace Tarnwick
