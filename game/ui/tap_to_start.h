#pragma once
// The start page shown while the level waits for its first tap. The page
// covers the screen: a tap anywhere on it starts the level. Its skin,
// daily reward and settings buttons, the group strip and the rank menu
// join with the page.
#include "engine/object.h"
#include "engine/reflect.h"
#include "ui/pointer.h"

namespace Tarnwick {

class TapToStart : public Engine::Behaviour, public Engine::UI::IPointerClickHandler {
  TW_REFLECT(TapToStart, Engine::Behaviour)
 public:
  // Once, when the game starts. The bindings of the page's buttons join with them.
  void Init() {}
  // The start of the level: analytics, the game state Gameplay, the super
  // shot control from its tutorial level on, and the level's start.
  void PointerClick();

  void OnPointerClick(const Engine::UI::PointerEventData& e) override { PointerClick(); }
};

}  // namespace Tarnwick
