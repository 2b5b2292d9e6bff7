#pragma once
// Moves the float parameters of blend trees smoothly to the position a state
// of the owner asks for (the hands' Idle, PrepareShoot, Run1, ...), and says
// when the state's duration has passed.
//
// Rules the owners rely on:
//   - SetState always updates LastState/CurrentState, raises OnChangedState
//     (before anything is blended, so a listener may set a further state) and
//     calls onComplete once `duration` has passed, unless another SetState
//     comes first: a new state cancels the pending completion.
//   - A new state's 2D blends cancel the 2D blends still running, its 1D
//     blends cancel the running 1D blends; a kind the new state has no entry
//     of goes on. Entries of one state never cancel each other: every entry
//     of the key is applied. Each blend starts from the values the parameters
//     have reached so far.
//   - 2D blends use the tween system's default ease, 1D blends in-out sine.
//   - Blends and the completion delay started while the time scale is below 1
//     (slow motion) run on unscaled time, at real-time speed.
//   - Running blends and the completion die with the controller.
#include "platform/animation/animator.h"
#include "platform/engine/enum.h"
#include "platform/engine/event.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/tween/tween.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Tarnwick {

enum class BlendTreeType { _1D = 0, _2D = 1 };
TW_ENUM(BlendTreeType, _1D, _2D)

// One blend of one state, filled in by the designers.
template <Engine::NamedEnum T>
struct BlendTreeData {
  template <class V>
  void Reflect(V& v) {
    v("Key", Key);
    v("BlendTreeType", BlendTreeType);
    v("Value2D", Value2D);
    v("FirstKeyAnimator2D", FirstKeyAnimator2D);
    v("SecondKeyAnimator2D", SecondKeyAnimator2D);
    v("Value", Value);
    v("KeyAnimator", KeyAnimator);
    v("IsResetOnStart1D", IsResetOnStart1D);
  }
  // How the entry is shown to designers: "Run1 | _2D".
  std::string Label() const { return Engine::EnumName(Key) + " | " + Engine::EnumName(BlendTreeType); }

  T Key{};  // several entries may share a key
  Tarnwick::BlendTreeType BlendTreeType = Tarnwick::BlendTreeType::_1D;
  Engine::Vector2 Value2D;          // _2D: the target position
  std::string FirstKeyAnimator2D;   // _2D: the float parameter for x
  std::string SecondKeyAnimator2D;  // _2D: the float parameter for y
  float Value = 0;                  // _1D: the target value
  std::string KeyAnimator;          // _1D: the float parameter
  bool IsResetOnStart1D = false;    // _1D: blend up from 0 instead of from the current value
};

namespace BlendTreeTiming {
// True while blends should run on unscaled time (the game is in slow motion).
bool IsIndependentUpdate();
// A 0..1 progress tween on the clock IsIndependentUpdate picks now.
Tween::Handle Progress(float duration, Engine::SmallFunction<void(float)> onProgress);
}  // namespace BlendTreeTiming

template <Engine::NamedEnum T>
class BlendTree2DController {
 public:
  // Neither is owned: the list is the owner's designer list, read as it is
  // at each SetState.
  BlendTree2DController(Engine::Animator* animator, const std::vector<BlendTreeData<T>>& blendTreeDatas)
      : _animator(animator), _blendTreeDatas(&blendTreeDatas) {}
  ~BlendTree2DController() {
    Kill(_changeStateTween2D);
    Kill(_changeStateTween1D);
    _waitOnComplete.Kill();
  }
  // Running tweens call back into this object.
  BlendTree2DController(const BlendTree2DController&) = delete;
  BlendTree2DController& operator=(const BlendTree2DController&) = delete;

  void SetState(T state, float duration, Tween::Callback onComplete = {}) {
    _lastState = _currentState;
    _currentState = state;
    OnChangedState.Invoke(state);
    _waitOnComplete.Kill();
    _waitOnComplete = Tween::DelayedCall(duration, std::move(onComplete))
                          .SetUpdate(Tween::UpdateType::Normal, BlendTreeTiming::IsIndependentUpdate());
    bool replaced2D = false, replaced1D = false;
    for (const BlendTreeData<T>& data : *_blendTreeDatas) {
      if (data.Key != state) continue;
      if (data.BlendTreeType == BlendTreeType::_2D)
        Set2D(duration, data, !std::exchange(replaced2D, true));
      else
        Set1D(duration, data, !std::exchange(replaced1D, true));
    }
  }

  // Blends one 1D entry on its own, cancelling the running 1D blends.
  void Set1D(float duration, const BlendTreeData<T>& data) { Set1D(duration, data, true); }

  T LastState() const { return _lastState; }
  T CurrentState() const { return _currentState; }

  Engine::Event<T> OnChangedState;

 private:
  void Set2D(float duration, const BlendTreeData<T>& data, bool replaceRunning) {
    Engine::Animator* animator = _animator.get();
    if (!animator) return;
    const Engine::Vector2 old(animator->GetFloat(data.FirstKeyAnimator2D),
                              animator->GetFloat(data.SecondKeyAnimator2D));
    if (replaceRunning) Kill(_changeStateTween2D);
    // Only SetState blends in 2D, with an entry of the owner's designer
    // list, which outlives the blend; a 1D blend may be given any entry and
    // keeps its own copy.
    _changeStateTween2D.push_back(BlendTreeTiming::Progress(duration, [this, old, entry = &data](float f) {
      Engine::Animator* driven = _animator.get();
      if (!driven) return;
      const Engine::Vector2 current = old + (entry->Value2D - old) * Engine::Mathf::Clamp01(f);
      driven->SetFloat(entry->FirstKeyAnimator2D, current.x);
      driven->SetFloat(entry->SecondKeyAnimator2D, current.y);
    }));
  }

  void Set1D(float duration, const BlendTreeData<T>& data, bool replaceRunning) {
    Engine::Animator* animator = _animator.get();
    if (!animator) return;
    if (replaceRunning) Kill(_changeStateTween1D);
    if (data.IsResetOnStart1D) animator->SetFloat(data.KeyAnimator, 0);
    const float old = animator->GetFloat(data.KeyAnimator);
    _changeStateTween1D.push_back(
        BlendTreeTiming::Progress(duration, [this, old, target = data.Value, key = data.KeyAnimator](float f) {
          if (Engine::Animator* driven = _animator.get())
            driven->SetFloat(key, Engine::Mathf::Lerp(old, target, Engine::Mathf::Clamp01(f)));
        }).SetEase(Tween::Ease::InOutSine));
  }

  static void Kill(std::vector<Tween::Handle>& tweens) {
    for (Tween::Handle& tween : tweens) tween.Kill();
    tweens.clear();
  }

  Engine::Ref<Engine::Animator> _animator;
  const std::vector<BlendTreeData<T>>* _blendTreeDatas;
  // The blends of the latest state of each kind (one per entry).
  std::vector<Tween::Handle> _changeStateTween2D;
  std::vector<Tween::Handle> _changeStateTween1D;
  Tween::Handle _waitOnComplete;
  T _lastState{};
  T _currentState{};
};

}  // namespace Tarnwick
