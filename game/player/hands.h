#pragma once
// The first-person hands: they bob while idle, swing through the run cycle,
// lift for a jump and land, and reach for the zipline handle. The weapon and
// the character's movement pick the state of the hands' blend tree.
#include "game/economy/gift_data.h"
#include "game/enemies/blend_tree_2d_controller.h"
#include "game/skins/skin_selector.h"
#include "platform/animation/animator.h"
#include "platform/animation/two_bone_ik.h"
#include "platform/engine/enum.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"
#include "platform/render/renderer.h"
#include "platform/tween/tween.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Core {

enum class HandsAnimationType { Idle = 0, PrepareShoot = 1, Shoot = 2, Cool = 3, Run1 = 4, Run2 = 5, ResetRun = 6 };
TW_ENUM(HandsAnimationType, Idle, PrepareShoot, Shoot, Cool, Run1, Run2, ResetRun)

}  // namespace Core

namespace Tarnwick {

class Hands : public Engine::Behaviour {
  TW_REFLECT(Hands, Engine::Behaviour)
 public:
  using Controller = BlendTree2DController<Core::HandsAnimationType>;

  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("_handsAnimator", _handsAnimator);
    v("_blendTreeDatas", _blendTreeDatas);
    v("_idleShakingDuration", _idleShakingDuration);
    v("_idleShakingStrange", _idleShakingStrange);
    v("_ziplineConstraint", _ziplineConstraint);
    v("_skinsHand", _skinsHand);
    v("_handMeshName", _handMeshName);
  }

  static constexpr float kZiplineBlendDuration = 0.5f;
  static constexpr float kRunStepDuration = 0.4f;

  // Once: the blend tree controller, the model's rest height, no zipline.
  void Init();
  // Run1 and Run2 alternate every step until another state is set.
  void RunAnimation();
  void StartJump();
  // The landing dip, then `onComlete`.
  void EndJump(std::function<void()> onComlete);
  // A hand on (or off) the zipline handle, at once or blended.
  void SetZipline(bool isActive, bool isInst);
  // Dresses the model's hands in the material of this skin (every look of
  // the weapon, the hidden ones too, so a change of bow keeps it) and shows
  // the skin's own objects, if it has any, hiding the others'.
  void UpdateSkin(HandType handType);
  // The material of the last skin put on; null before the first.
  Engine::Material* HandMaterial() const { return _handMaterial.get(); }
  // The renderers of the model's hand meshes under these hands, in every
  // look of the weapon; the models are built first where still unbuilt.
  std::vector<Engine::Renderer*> HandRenderers() const;

  // Null before Init.
  Controller* HandsBlendTreeController() const { return _handsBlendTreeController.get(); }
  bool IsJumping() const { return _jumpTween.IsActive(); }

  void OnDestroy() override;

 private:
  void ChangedAnimationState(Core::HandsAnimationType state);
  // The animated model whose height bobs and jumps; the hands themselves without an animator.
  Engine::Transform* Model() const;
  Tween::Handle MoveModelY(float y, float duration);
  void StartIdleShaking();

  Engine::Ref<Engine::Animator> _handsAnimator;
  std::vector<BlendTreeData<Core::HandsAnimationType>> _blendTreeDatas;
  float _idleShakingDuration = 0.5f;
  float _idleShakingStrange = 0.2f;
  Engine::Ref<Engine::TwoBoneIKConstraint> _ziplineConstraint;
  SkinSelector<HandType> _skinsHand;
  std::string _handMeshName = "Hands";
  Engine::Ref<Engine::Material> _handMaterial;

  Engine::Vector3 _handsStartLocalPosition;
  Tween::Handle _idleShakingTween;
  Tween::Sequence _jumpTween;
  Tween::Handle _ziplineConstraintTween;
  std::unique_ptr<Controller> _handsBlendTreeController;
};

}  // namespace Tarnwick
