#pragma once
// A camera on a pole that sweeps its view cone from side to side while its
// station's AI is on. It sees what an enemy sees (bodies, alerted enemies,
// broken cameras, alarm objects); when it does, it turns to the cause and
// alerts every living enemy of its station, and stays alarmed for good. A
// projectile breaks it for a few seconds: the head droops, the cone turns
// grey, sparks fly and a countdown shows the repair, and meanwhile the
// broken camera is itself a sign that enemies can see.
//
//   Idle      made, turned to the left end of its sweep, until the station
//             first switches its AI (on or off);
//   Sweeping  endlessly; it watches only while the AI is on;
//   Alarmed   faces the cause, no sweep, no further watching;
//   Broken    after a hit: back to Sweeping or Alarmed after the repair time,
//             or broken for good when the AI was switched off meanwhile.
#include "game/enemies/field_of_view.h"
#include "game/ui/fill_timer.h"
#include "game/weapons/shot_targets.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"
#include "platform/render/particle_system.h"
#include "platform/tween/tween.h"

namespace Tarnwick {

class LevelPreset;

class SurveillanceCamera : public Engine::Behaviour, public IInteract {
  TW_REFLECT(SurveillanceCamera, Engine::Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("_fieldOfView", _fieldOfView);
    v("_rotator", _rotator);
    v("_rotatorVisual", _rotatorVisual);
    v("_rotationAngle", _rotationAngle);
    v("_rotationTime", _rotationTime);
    v("_delayBeforeNextRotation", _delayBeforeNextRotation);
    v("_delayForRepair", _delayForRepair);
    v("_brokenColor", _brokenColor);
    v("_brokenParticle", _brokenParticle);
    v("_alertParticle", _alertParticle);
    v("_fillTimer", _fillTimer);
  }

  static constexpr Engine::Color kAlertConeColor{1, 0, 0, 0.6f};
  static constexpr float kAlertColorTime = 0.3f;
  static constexpr float kTurnToCauseTime = 1;
  static constexpr float kBrokenColorTime = 0.5f;
  // The head droops this far forward when broken, and rises back when repaired.
  static constexpr Engine::Vector3 kBrokenHeadAngles{30, 0, 0};
  static constexpr float kDroopTime = 2;
  static constexpr float kRiseTime = 0.5f;

  // Turns the sweeping part to the left end of its sweep and remembers the cone's colour.
  void Start() override;
  // Redraws the cone while the AI is on.
  void Update() override;
  // Judges what the cone saw at the last step, then scans again.
  void FixedUpdate() override;
  void OnDestroy() override;

  // The station switches the camera with its enemies. Either way the sweep
  // starts over from the left end's turn; only with the AI on does it watch.
  virtual void SetEnableAI(bool isEnable);
  // Raises the alarm once: the cone turns red, the camera turns to
  // `alertObjectPosition` and every living, calm enemy of its station is
  // alerted. The two flags of the detection rule mean nothing to a camera.
  void StartAlert(Engine::Vector3 alertObjectPosition, bool isSeeBody = false, bool isInst = false);
  // A projectile hit: a working camera breaks for `_delayForRepair` seconds;
  // a broken one only thuds, and its countdown goes on.
  void Hit();
  void Interact(Engine::Vector3 hitPosition) override { Hit(); }

  bool IsEnabledAi() const { return _isEnabledAi; }
  // False while broken: a broken camera alarms whoever sees it.
  bool IsWorking() const { return _isWorking; }
  bool IsAlert() const { return _isAlert; }
  Tarnwick::FieldOfView* FieldOfView() const { return _fieldOfView.get(); }
  Engine::Transform* Rotator() const { return _rotator.get(); }
  float DelayForRepair() const { return _delayForRepair; }
  // Whether the cone reaches `point` at some moment of its sweep (seen from
  // above, within the cone's radius): where a body would be found.
  bool IsInSweep(Engine::Vector3 point) const;
  // The station among the camera's parents; null for a camera placed outside one.
  Tarnwick::LevelPreset* LevelPreset() const;

 private:
  void StartSweep();
  void StopSweep();
  void Repair();
  void SetConeColor(Engine::Color color, float time);
  void TurnVisual(Engine::Vector3 localAngles, float time, Tween::Ease ease);
  void AlertStation();

  Engine::Ref<Tarnwick::FieldOfView> _fieldOfView;
  Engine::Ref<Engine::Transform> _rotator;
  Engine::Ref<Engine::Transform> _rotatorVisual;
  float _rotationAngle = 30;
  float _rotationTime = 3;
  float _delayBeforeNextRotation = 1;
  float _delayForRepair = 5;
  Engine::Color _brokenColor = Engine::Color::gray();
  Engine::Ref<Engine::ParticleSystem> _brokenParticle;
  Engine::Ref<Engine::ParticleSystem> _alertParticle;
  Engine::Ref<FillTimer> _fillTimer;

  bool _isWorking = true;
  bool _isEnabledAi = false;
  bool _isAlert = false;
  bool _isStarted = false;
  Engine::Vector3 _startLocalRotation;
  Engine::Color _startColorFieldOfView = Engine::Color::white();
  Tween::Sequence _rotationSequence;
};

}  // namespace Tarnwick
