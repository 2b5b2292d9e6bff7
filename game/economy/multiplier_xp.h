#pragma once
// The win page's multiplier dial: a needle swings over sectors, each with
// its experience multiplier, and the text shows the level's experience
// multiplied by the sector under the needle until the player stops it.
#include "game/economy/needle_swing.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"
#include "platform/ui/graphic.h"

#include <vector>

namespace Tarnwick {

// One sector of the dial (designer data).
struct MultiplierContainer {
  template <class V>
  void Reflect(V& v) {
    v("AngleDiapason", AngleDiapason);
    v("MultiplyValue", MultiplyValue);
  }
  // Degrees of the needle about its z axis, 0 to 360: x the upper bound,
  // y the lower one, both inside the sector.
  Engine::Vector2 AngleDiapason;
  float MultiplyValue = 1.0f;
};

class MultiplierXp : public Engine::Behaviour {
  TW_REFLECT(MultiplierXp, Engine::Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("_animation", _animation);
    v("_multiplierContainers", _multiplierContainers);
    v("_xpCountText", _xpCountText);
  }

  // The experience to multiply.
  void Enable(int xp);
  // Stops the needle; the multiplier stays that of the sector it stopped in.
  void SelectMultiplier();
  // The multiplier of the sector the needle was last seen in; 0 until it
  // has been in one.
  float LastMuiltiplier() const { return _lastMuiltiplier; }
  // The experience times the last multiplier, truncated toward zero: what
  // the text shows.
  int MultipliedXp() const;
  // The first sector (in the designers' order) holding `angle`; null for none.
  const MultiplierContainer* SectorAt(float angle) const;

  // Each time the dial is shown the needle swings from its start.
  void OnEnable() override;
  // Reads the needle and shows the multiplied experience.
  void Update() override;

 private:
  // The sector under the needle becomes the multiplier; outside every sector the last one holds.
  void ReadNeedle();
  void ShowXp();

  Engine::Ref<NeedleSwing> _animation;
  std::vector<MultiplierContainer> _multiplierContainers;
  Engine::Ref<Engine::UI::Text> _xpCountText;
  int _xp = 0;
  float _lastMuiltiplier = 0.0f;
};

}  // namespace Tarnwick
