#pragma once
// The play scene on a level that holds every kind of enemy
// (tests/game/test_levels/EnemyKinds.json, played as the debug level): its first
// station has a simple, an armoured and a button enemy, its second two radio
// enemies on channel 1, and each has the alarm button prefab. Tests may lay
// out other enemies on its stations before the process starts.
#include "game/enemies/enemy.h"
#include "game/levels/level.h"
#include "game/levels/level_preset.h"
#include "tests/game/game_fixture.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace KindsTests {

class KindsTest : public GameTests::GameTest {
 protected:
  static constexpr const char* kLevel = "prefabs/levels/EnemyKinds";

  // An enemy placed on a station: a kind's prefab with field overrides of its kind component.
  struct Placed {
    std::string prefab;  // "EnemyWithRadio"
    std::string name;
    Engine::Vector3 position;  // in the station
    float yaw = 180;           // facing the player
    nlohmann::json fields = nlohmann::json::object();
  };

  void SetUp() override;
  // The station's enemies become these (before StartPlaying).
  void PlaceEnemies(size_t station, const std::vector<Placed>& enemies);
  // Boots the game and taps the start page: the first station is played.
  void StartPlaying();

  Tarnwick::LevelPreset& Station(size_t index) const;
  // An enemy of the level by name, as its kind.
  template <class T = Tarnwick::Enemy>
  T& Find(const std::string& name) const {
    Engine::Transform* found = Level().transform()->Find(EnemyPath(name));
    T* enemy = found ? found->gameObject()->GetComponent<T>() : nullptr;
    if (!enemy) ADD_FAILURE() << "no enemy " << name;
    return *enemy;
  }
  // Where an enemy is headed; its own position when it stands.
  static Engine::Vector3 Heading(const Tarnwick::Enemy& enemy) { return enemy.FollowPosition(); }
  // An arrow's hit on a bone of the enemy ("Spine", "Head"), flying along +z.
  static void HitBone(Tarnwick::Enemy& enemy, const std::string& bone, Tarnwick::KillEffect effect = {});

  size_t Count(const std::string& kind, const std::string& field, const std::string& value) const;
  size_t CountPrefix(const std::string& kind, const std::string& field, const std::string& prefix) const;
  void RunSeconds(float seconds) { Frames(int(seconds * 60 + 0.5f)); }

 private:
  Tarnwick::Level& Level() const;
  std::string EnemyPath(const std::string& name) const;
};

}  // namespace KindsTests
