#pragma once
// The rank widget of the start page and the win page: the current rank's
// icon, the progress bar towards the next rank with its "xp/next" label,
// and the burst with which a new rank's icon arrives.
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite.h"
#include "platform/tween/tween.h"
#include "platform/ui/graphic.h"

namespace Tarnwick {

class RankProgressMenu : public Engine::Behaviour {
  TW_REFLECT(RankProgressMenu, Engine::Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("_rankIcon", _rankIcon);
    v("_nextRankIcon", _nextRankIcon);
    v("_progressionFill", _progressionFill);
    v("_progressText", _progressText);
    v("_newRankParticle", _newRankParticle);
  }

  // Stops a rank-rise animation and shows the rank at rest: its icon whole
  // and opaque, the next rank's icon when the widget has a place for it and
  // one is given (null leaves it), then the progress.
  void ResetMenu(int xp, int nextRankXp, int beforeRankXp, Engine::Sprite* rankIcon, Engine::Sprite* nextRankIcon);
  // "xp/nextRankXp", and the bar filled by how far xp is from the current
  // rank's threshold to the next one (full at the top rank, where the two
  // thresholds are equal).
  void SetFill(int xp, int nextRankXp, int beforeRankXp);
  // The icon swells and fades, then the new rank's icon pops in with the
  // particle burst.
  void NextRankAnimation(Engine::Sprite* icon);

  void OnDestroy() override;

 private:
  void StopAnimations();
  Tween::Handle ScaleIcon(float scale, float duration, Tween::Ease ease) const;

  Engine::Ref<Engine::UI::Image> _rankIcon;
  Engine::Ref<Engine::UI::Image> _nextRankIcon;  // optional
  Engine::Ref<Engine::UI::Image> _progressionFill;
  Engine::Ref<Engine::UI::Text> _progressText;
  Engine::Ref<Engine::ParticleSystem> _newRankParticle;
  Tween::Sequence _nexRankSequence;
};

}  // namespace Tarnwick
