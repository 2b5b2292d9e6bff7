#pragma once
// The strip of the current group of levels on the start and win pages: a
// background and an icon per level with connectors between them, all taken
// from pools, and a fill that shows how far the player got. The elements are
// laid out in child order under `_progressionParent`.
#include "core/pools/pool.h"
#include "game/levels/level_groups_data.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"

#include <optional>
#include <vector>

namespace Tarnwick {

class LevelProgression : public Engine::Behaviour {
  TW_REFLECT(LevelProgression, Engine::Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("_canvasGroup", _canvasGroup);
    v("_fill", _fill);
    v("_progressionParent", _progressionParent);
    v("_tutorialParent", _tutorialParent);
    v("_poolBackgrounds", _poolBackgrounds);
    v("_poolConnectors", _poolConnectors);
    v("_poolIcons", _poolIcons);
  }

  static constexpr float kFillTime = 0.7f;
  static constexpr float kPulseScale = 1.05f;

  // The strip for the current level's group, rebuilt only when that is
  // another group than the one shown, with the fill of the current level at
  // once. The group, or null when the catalogue has none.
  const LevelGroupsData* ResetProgression();
  // At once, or over kFillTime with a pulse of the strip.
  void SetFill(float fill, bool isInst);
  // Every pooled element back, then the elements of `group` in order.
  void SetNewGroup(const LevelGroupsData& group);
  // The old strip grows and fades out, the new one grows in from nothing.
  void SetNewGroupWithAnimation(const LevelGroupsData& group);

  float Fill() const { return _fill ? _fill->fillAmount() : 0.0f; }

  void OnDestroy() override;

 private:
  Engine::Vector3 StartScale();
  void StopStripAnimations();
  Engine::GameObject* TakeLast(Core::Pool* pool);
  Tween::Handle ScaleTo(Engine::Vector3 scale, float duration, Tween::Ease ease);
  Tween::Handle FillTo(float fill);
  bool IsBuilt(const LevelGroupsData& group) const;

  Engine::Ref<Engine::UI::CanvasGroup> _canvasGroup;
  Engine::Ref<Engine::UI::Image> _fill;
  Engine::Ref<Engine::GameObject> _progressionParent;
  Engine::Ref<Engine::GameObject> _tutorialParent;
  std::vector<Engine::Ref<Core::Pool>> _poolBackgrounds;
  std::vector<Engine::Ref<Core::Pool>> _poolConnectors;
  Engine::Ref<Core::Pool> _poolIcons;
  std::optional<Engine::Vector3> _startScale;
  Tween::Sequence _newGroupSequence;
  Tween::Handle _fillTween;
  Tween::Sequence _pulse;
  std::optional<LevelGroupsData> _lastGroupData;
};

}  // namespace Tarnwick
