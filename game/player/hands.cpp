/*
 * Moves the height of the hands model and drives the states of its blend tree. State changes come
 * back from the controller to ChangedAnimationState, which settles the model at its rest height
 * and, for Idle, goes on to an endless bob. A jump moves the same height, so state changes leave
 * it alone while the jump tween is active. The zipline reach is separate and blends only the
 * constraint's weights. Init must run first, as it supplies the controller and the rest height.
 */
#include "game/player/hands.h"

#include "platform/model/model_visual.h"

namespace Tarnwick {

using Core::HandsAnimationType;

namespace {
constexpr float kJumpLift = 0.15f, kJumpLiftDuration = 0.4f;
constexpr float kLandingDip = 0.05f, kLandingStepDuration = 0.2f;
constexpr float kIdleSettleDuration = 0.25f, kOtherSettleDuration = 0.3f;
constexpr float kResetRunDuration = 0.3f;

bool IsRun(HandsAnimationType state) { return state == HandsAnimationType::Run1 || state == HandsAnimationType::Run2; }
}  // namespace

void Hands::Init() {
  _handsBlendTreeController = std::make_unique<Controller>(_handsAnimator.get(), _blendTreeDatas);
  _handsBlendTreeController->OnChangedState += [this](HandsAnimationType state) { ChangedAnimationState(state); };
  // The bob, the jump and the landing are measured from this height, so it must be read before any
  // of them moves the model.
  _handsStartLocalPosition = Model()->localPosition();
  SetZipline(false, true);
}

void Hands::UpdateSkin(HandType handType) {
  _handMaterial = _skinsHand.SelectSkin(handType).Material;
  // A skin without a material leaves the renderers as they were, and HandMaterial then returns
  // null.
  if (!_handMaterial) return;
  for (Engine::Renderer* renderer : HandRenderers()) renderer->SetSharedMaterial(_handMaterial.get());
}

std::vector<Engine::Renderer*> Hands::HandRenderers() const {
  // A look that has never been shown has not built its model yet.
  for (Engine::ModelVisual* visual : gameObject()->GetComponentsInChildren<Engine::ModelVisual>(true)) visual->Build();
  std::vector<Engine::Renderer*> renderers;
  for (Engine::Renderer* renderer : gameObject()->GetComponentsInChildren<Engine::Renderer>(true))
    if (renderer->gameObject()->name() == _handMeshName) renderers.push_back(renderer);
  return renderers;
}

Engine::Transform* Hands::Model() const {
  return _handsAnimator ? _handsAnimator->transform() : transform();
}

Tween::Handle Hands::MoveModelY(float y, float duration) {
  // Held as a Ref because the tween may still be running when the model is gone. Only y is
  // written, so x and z keep their values.
  Engine::Ref<Engine::Transform> model(Model());
  return Tween::To([model] { return model ? model->localPosition().y : 0.0f; },
                   [model](float value) {
                     if (!model) return;
                     Engine::Vector3 p = model->localPosition();
                     p.y = value;
                     model->SetLocalPosition(p);
                   },
                   y, duration)
      .SetTarget(this);
}

void Hands::RunAnimation() {
  if (!_handsBlendTreeController) return;
  // Any state but Run1 leads to Run1, so a run entered from Idle goes Run1, Run2, Run1, with 0.4
  // seconds a step.
  const HandsAnimationType next = _handsBlendTreeController->CurrentState() == HandsAnimationType::Run1
                                      ? HandsAnimationType::Run2
                                      : HandsAnimationType::Run1;
  Engine::Ref<Hands> self(this);
  _handsBlendTreeController->SetState(next, kRunStepDuration, [self] {
    if (self) self->RunAnimation();
  });
}

void Hands::StartJump() {
  // The bob writes the same height as the jump, so it has to stop first.
  _idleShakingTween.Kill();
  _jumpTween.Kill();
  _jumpTween = Tween::NewSequence().Append(MoveModelY(_handsStartLocalPosition.y + kJumpLift, kJumpLiftDuration));
}

void Hands::EndJump(std::function<void()> onComlete) {
  _jumpTween.Kill();
  Engine::Ref<Hands> self(this);
  _jumpTween = Tween::NewSequence()
                   .Append(MoveModelY(_handsStartLocalPosition.y - kLandingDip, kLandingStepDuration))
                   .Append(MoveModelY(_handsStartLocalPosition.y, kLandingStepDuration));
  // The jump is over before the completion runs, so a state it sets settles the hands.
  _jumpTween.OnComplete([self, onComlete = std::move(onComlete)] {
    if (self) self->_jumpTween = {};
    if (onComlete) onComlete();
  });
}

void Hands::SetZipline(bool isActive, bool isInst) {
  _ziplineConstraintTween.Kill();
  if (!_ziplineConstraint) return;
  const float target = isActive ? 1.0f : 0.0f;
  Engine::Ref<Engine::TwoBoneIKConstraint> constraint = _ziplineConstraint;
  auto apply = [constraint](float weight) {
    if (!constraint) return;
    constraint->SetTargetPositionWeight(weight);
    constraint->SetTargetRotationWeight(weight);
  };
  if (isInst) {
    apply(target);
    return;
  }
  // Starts from the present weight, so a reach reversed halfway goes back from 0.5 without a snap.
  _ziplineConstraintTween =
      Tween::ToValue(constraint->targetPositionWeight(), target, kZiplineBlendDuration, apply).SetTarget(this);
}

void Hands::StartIdleShaking() {
  // With the default values the model sinks 0.2 below rest in 0.5 seconds and rises again in the
  // next 0.5.
  _idleShakingTween = MoveModelY(_handsStartLocalPosition.y - _idleShakingStrange, _idleShakingDuration)
                          .SetEase(Tween::Ease::InOutSine)
                          .SetLoops(-1, Tween::LoopType::Yoyo);
}

void Hands::ChangedAnimationState(HandsAnimationType state) {
  // ResetRun is only the way out of a run, so it must not cut off the settling that the state
  // before it has just begun.
  if (!_jumpTween.IsActive() && state != HandsAnimationType::ResetRun) {
    _idleShakingTween.Kill();
    if (state == HandsAnimationType::Idle) {
      Engine::Ref<Hands> self(this);
      _idleShakingTween = MoveModelY(_handsStartLocalPosition.y, kIdleSettleDuration)
                              .SetEase(Tween::Ease::InOutSine)
                              .OnComplete([self] {
                                if (self) self->StartIdleShaking();
                              });
    } else {
      _idleShakingTween = MoveModelY(_handsStartLocalPosition.y, kOtherSettleDuration).SetEase(Tween::Ease::InOutSine);
    }
  }
  // Run1 to Run2 stays within the cycle, while Run2 followed by Idle asks for ResetRun at once.
  if (IsRun(_handsBlendTreeController->LastState()) && !IsRun(state))
    _handsBlendTreeController->SetState(HandsAnimationType::ResetRun, kResetRunDuration);
}

void Hands::OnDestroy() {
  Tween::Kill(this);
  // The jump sequence is given no target, so it is killed through its handle.
  _jumpTween.Kill();
}

}  // namespace Tarnwick
