#pragma once
// The lucky wheel: a wheel of equal segments under a fixed pointer. The
// outcome of a spin is drawn when it starts (a best-reward segment with a
// small chance, any other segment otherwise); the wheel then turns by the
// designers' curve over a fixed time, on the physics step, and stops with
// that segment under the pointer.
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"
#include "platform/physics/rigidbody2d.h"

#include <functional>
#include <vector>

namespace Tarnwick {

// A curve over [0, 1] given by keys, straight between them and flat beyond
// the first and the last.
struct SpinCurve {
  struct Key {
    float Time = 0;
    float Value = 0;
    template <class V>
    void Reflect(V& v) {
      v("Time", Time);
      v("Value", Value);
    }
  };
  std::vector<Key> Keys{{0, 0}, {1, 1}};  // by rising time

  template <class V>
  void Reflect(V& v) {
    v("Keys", Keys);
  }
  float Evaluate(float t) const;
};

class LuckyWheel : public Engine::Behaviour {
  TW_REFLECT(LuckyWheel, Engine::Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("_wheelRigidbody", _wheelRigidbody);
    v("_pointerJoint", _pointerJoint);
    v("_segments", _segments);
    v("_additionalSpeenSegments", _additionalSpeenSegments);
    v("_rotateDuration", _rotateDuration);
    v("_rotateAnimationCurve", _rotateAnimationCurve);
    v("_chanceBestReward", _chanceBestReward);
  }

  // Draws the segment under the pointer and turns the wheel to it.
  void RandomizeStartRotation();
  void SetBestRewardIndexes(std::vector<int> indexes) { _bestRewardIndexes = std::move(indexes); }
  // Starts a spin; `onComplete` gets the segment under the pointer when it ends.
  void Spin(std::function<void(int)> onComplete);

  bool IsSpinning() const { return _isSpinning; }
  int Segments() const { return _segments; }
  int StartSpeenIndex() const { return _startSpeenIndex; }
  // Segments turned beyond the additional ones, and the total degrees of the spin.
  int SpeenCount() const { return _speenCount; }
  float SpeenValue() const { return _speenValue; }
  // Where the spin that was drawn last stops.
  int StopIndex() const;

  void FixedUpdate() override;

 private:
  Engine::Ref<Engine::Rigidbody2D> _wheelRigidbody;
  Engine::Ref<Engine::GameObject> _pointerJoint;  // designer physics of the pointer; not driven here
  int _segments = 12;
  int _additionalSpeenSegments = 36;
  float _rotateDuration = 5.0f;
  SpinCurve _rotateAnimationCurve;
  float _chanceBestReward = 0.05f;

  bool _isSpinning = false;
  float _speenEvaluate = 0;
  float _speenValue = 0;
  int _startSpeenIndex = 0;
  int _speenCount = 0;
  std::vector<int> _bestRewardIndexes;
  std::function<void(int)> _onCompleteSpeen;
};

}  // namespace Tarnwick
