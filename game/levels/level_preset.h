#pragma once
// One station of a station level: where the character stands, the run that
// leads to it, where the camera looks while the character is there, and
// what stands on it: enemies, surveillance cameras, key cages and the alarm
// button. A station is passive until it becomes current (its AI switched
// on) and completed once its enemies are dead.
#include "game/enemies/enemy.h"
#include "game/enemies/key_cage.h"
#include "game/enemies/surveillance_camera.h"
#include "game/levels/movement_traffic_type.h"
#include "platform/engine/event.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"
#include "platform/render/lod_group.h"
#include "platform/tween/tween.h"

#include <vector>

namespace Tarnwick {

class LevelPreset : public Engine::Behaviour {
  TW_REFLECT(LevelPreset, Engine::Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("_additionalObjectsForLod", _additionalObjectsForLod);
    v("_movementTrafficType", _movementTrafficType);
    v("_alertButton", _alertButton);
    v("_additionalPath", _additionalPath);
    v("_ground", _ground);
    v("_bridge", _bridge);
    v("_upperPlatform", _upperPlatform);
    v("_lookPoint", _lookPoint);
    v("_pathToPresset", _pathToPresset);
    v("_enemies", _enemies);
    v("_surveillanceCameras", _surveillanceCameras);
    v("_lodGroup", _lodGroup);
    v("_hasAdditionalPath", _hasAdditionalPath);
  }

  // The time scale while an alerted enemy stands at the alarm button, and
  // how long the change to and from it takes (in real seconds).
  static constexpr float kAlertTimeScale = 0.5f;
  static constexpr float kAlertSlowmotionDuration = 0.1f;

  // Places the look point over the ground, offset sideways towards the side
  // of the upper platform, and decides which key cages among the station's
  // children stay. With `isGarantKeyCage` the active cage with the highest
  // child index is this level's guaranteed cage.
  void Init(Engine::Vector3 offsetCameraLook, float offsetCameraLookBySide, bool isGarantKeyCage);
  // Enemies, then cameras, of the station start or stop watching.
  void EnableAiOnPreset();
  void DisableAiOnPreset();
  // The super shot: every living enemy of the station dies with the selected
  // bow skin's effect and is pushed away from the blast.
  void KillAllEnemies(Engine::Vector3 ammoHitPosition);
  // The character has arrived and the station's play begins: until the
  // player has opened a first cage, the station's shown cages are marked.
  void EnterToPresset();
  // The station is cleared: its target markers go, the alarm slow motion
  // ends and OnPresetCompleted is raised.
  void CompletedPresset();

  // An alerted enemy reached the alarm button: time slows while at least one
  // such enemy lives. Adding an enemy that is already counted changes nothing.
  void AddAlertEnemy(Enemy* enemy);
  void RemoveAlertEnemy(Enemy* enemy);
  // Tweens the engine's time scale to the alarm's or back to 1; nothing when
  // already in that state. The tween runs on real time, so slow motion (or
  // a pause) does not stretch it.
  void SetActiveAlertSlowmotion(bool active);
  bool IsEnabledAlertSlowmotion() const { return _isEnabledAlertSlowmotion; }

  // Radio enemies of the station call each other here: (frequency, where, sender).
  Engine::Event<int, Engine::Vector3, Enemy*> OnRadioWave;
  Engine::Event<> OnPresetCompleted;

  Tarnwick::MovementTrafficType MovementTrafficType() const { return _movementTrafficType; }
  Engine::Transform* LookPressetPoint() const { return _lookPoint.get(); }
  Engine::Transform* Ground() const { return _ground.get(); }
  Tarnwick::AlertButton* AlertButton() const { return _alertButton.get(); }
  // The run from the previous station to this one, in world points.
  const std::vector<Engine::Vector3>& PathToPresset() const { return _pathToPresset; }
  const std::vector<Engine::Ref<Enemy>>& Enemies() const { return _enemies; }
  const std::vector<Engine::Ref<SurveillanceCamera>>& SurveillanceCameras() const { return _surveillanceCameras; }
  Engine::LODGroup* LODGroup() const { return _lodGroup.get(); }
  // The character jumps onto the path's first point instead of running to it.
  bool HasAdditionalPath() const { return _hasAdditionalPath; }
  bool IsGaratKeyCageSetted() const { return _isGaratKeyCageSetted; }
  // The station's cages that are still shown.
  std::vector<KeyCage*> ActiveKeyCages() const;
  // Every cage the station placed, shown or not, for a look each frame that
  // should not build a list; IsShown tells the active ones.
  const std::vector<Engine::Ref<KeyCage>>& KeyCages() const { return _keyCages; }
  static bool IsShown(const KeyCage* cage);

  void OnDestroy() override;

 private:
  void PlaceLookPoint(Engine::Vector3 offsetCameraLook, float offsetCameraLookBySide);
  void InitKeyCages(bool isGarantKeyCage);
  void SetEnableAi(bool isEnable);

  std::vector<Engine::Ref<Engine::GameObject>> _additionalObjectsForLod;
  Tarnwick::MovementTrafficType _movementTrafficType = Tarnwick::MovementTrafficType::Ladder;
  Engine::Ref<Tarnwick::AlertButton> _alertButton;
  Engine::Ref<Engine::Transform> _additionalPath;
  Engine::Ref<Engine::Transform> _ground;
  Engine::Ref<Engine::Transform> _bridge;
  Engine::Ref<Engine::Transform> _upperPlatform;  // the sign of its local x picks the look offset's side
  Engine::Ref<Engine::Transform> _lookPoint;
  std::vector<Engine::Vector3> _pathToPresset;
  std::vector<Engine::Ref<Enemy>> _enemies;
  std::vector<Engine::Ref<SurveillanceCamera>> _surveillanceCameras;
  Engine::Ref<Engine::LODGroup> _lodGroup;
  bool _hasAdditionalPath = true;

  bool _isGaratKeyCageSetted = false;
  std::vector<Engine::Ref<Enemy>> _enemiesAlertSlowmotion;
  bool _isEnabledAlertSlowmotion = false;
  std::vector<Engine::Ref<KeyCage>> _keyCages;
  Tween::Handle _alertSlowmotionTween;
};

}  // namespace Tarnwick
