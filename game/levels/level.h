#pragma once
// The station level on foot: an ordered list of stations. The character
// fights at one station at a time and runs to the next when it is cleared;
// the last station is the finish, a spot without enemies that wins the
// level when reached with every enemy dead.
#include "game/enemies/enemy.h"
#include "game/enemies/surveillance_camera.h"
#include "game/levels/level_base.h"
#include "game/levels/level_info.h"
#include "game/levels/level_preset.h"
#include "game/vehicles/finish_car.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"
#include "platform/navigation/nav_mesh_surface.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace Tarnwick {

class Level : public LevelBase {
  TW_REFLECT(Level, Tarnwick::LevelBase)
 public:
  Level() : LevelBase(Tarnwick::LevelType::Escape) {}

  template <class V>
  void Reflect(V& v) {
    LevelBase::Reflect(v);
    v("_levelInfo", _levelInfo);
    v("_navMeshSurface", _navMeshSurface);
    v("_levelPresets", _levelPresets);
    v("_finishCar", _finishCar);
  }

  // Frees the character from a parent a car level may have given it, learns
  // every enemy and body of the stations, draws the station of the
  // guaranteed key cage and initialises every station with the catalogue's
  // camera offsets. At the end of this frame, once the old level is gone,
  // the walkable mesh is built and the current station's AI switched on.
  void Init() override;
  // Loses with the current station's alarm button ringing.
  void LevelLose() override;
  // The super shot and the cheat: every enemy of the current station dies.
  void KillAllEnemies(Engine::Vector3 ammoHitPosition) override;

  // Completes the current station and makes the next one current, with its
  // AI on. Null after the last station.
  LevelPreset* NextPresset();
  // Continues at a station of a lost level, on a freshly built copy: that
  // station's AI starts with the level's (or at once when the level already
  // started). An index outside the stations is reported and ignored.
  void Revive(int pressetIndex);

  // Which station a draw for the guaranteed key cage picks among
  // `presetsCount` stations: any but the finish, the only one when alone.
  static int DrawGarantKeyCagePresset(int presetsCount);

  // What a ray or projectile hit belongs to; null for anything else.
  Enemy* RagdollToEnemy(const Engine::GameObject* ragdollPart) const;
  SurveillanceCamera* RigidbodyToSurveillanceCamera(const Engine::GameObject* body) const;

  const std::vector<Engine::Ref<LevelPreset>>& LevelPresets() const { return _levelPresets; }
  // Null once the index is past the last station.
  LevelPreset* CurrentPresset() const;
  int CurrentPressetIndex() const { return _currentPresetIndex; }
  // Every enemy of the stations, in station order: the kills that win the level.
  const std::vector<Engine::Ref<Enemy>>& EnemiesOnLevel() const { return _enemiesOnLevel; }
  // The car that waits at the finish; null on levels that end on foot.
  Tarnwick::FinishCar* FinishCar() const { return _finishCar.get(); }
  const LevelInfo& Info() const { return _levelInfo; }
  Engine::NavMeshSurface* NavMeshSurface() const { return _navMeshSurface.get(); }

 private:
  // Gathers the enemies and maps every body under them and under the cameras.
  void LearnStations();
  void StartCurrentPresset();

  LevelInfo _levelInfo;
  Engine::Ref<Engine::NavMeshSurface> _navMeshSurface;
  std::vector<Engine::Ref<LevelPreset>> _levelPresets;
  // Keyed by the body's object id: a body destroyed on the way leaves no pointer to mistake.
  std::unordered_map<uint64_t, Engine::Ref<Enemy>> _ragdollToEnemy;
  std::unordered_map<uint64_t, Engine::Ref<SurveillanceCamera>> _rigdbodyToSurveillanceCamera;
  std::vector<Engine::Ref<Enemy>> _enemiesOnLevel;
  Engine::Ref<Tarnwick::FinishCar> _finishCar;
  int _currentPresetIndex = 0;
  bool _isPressetStarted = false;  // the end-of-frame start has run
};

}  // namespace Tarnwick
