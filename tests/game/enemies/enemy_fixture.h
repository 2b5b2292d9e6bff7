#pragma once
// The play scene with the game's own enemies: the first level is the test
// level TwoGuards (tests/game/test_levels), whose first station holds two of
// them (content/prefabs/enemies/Enemy) and whose next station is empty.
// Tests may arm the next station too, or play a car level instead, before
// the process starts.
#include "game/enemies/enemy.h"
#include "game/levels/level.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/material.h"
#include "tests/game/game_fixture.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace EnemyTests {

class EnemyTest : public GameTests::GameTest {
 protected:
  static constexpr const char* kHips = "Model/Armature/Hips";
  static constexpr const char* kSpine = "Model/Armature/Hips/Spine";
  // The model's skinned meshes: the clothed body, and the head and hands.
  static constexpr const char* kBody = "Model/Visual/Body";
  static constexpr const char* kSkin = "Model/Visual/Skin";

  static constexpr const char* kFirstLevel = "prefabs/levels/Station01";

  void SetUp() override;
  // Boots the game and taps the start page: the first station is played.
  void StartPlaying();
  // The next station of the first level gets one enemy of its own.
  void ArmSecondStation();
  // The game plays a car level holding one enemy (the level's only content).
  void PlayCarLevel();

  Tarnwick::Level* Level() const;
  Tarnwick::Enemy& StationEnemy(size_t station, size_t index) const;
  // The one enemy of the car level.
  Tarnwick::Enemy& CarLevelEnemy() const;

  // A part of an enemy's object by path ("Model/Armature/Hips").
  static Engine::GameObject* Part(const Tarnwick::Enemy& enemy, const std::string& path);
  static Engine::Rigidbody* Body(const Tarnwick::Enemy& enemy, const std::string& path);
  // The own material of the skinned mesh at `path` (kBody, kSkin).
  static Engine::Material* BodyMaterial(const Tarnwick::Enemy& enemy, const std::string& path);
  // The name of the face texture shown ("FaceDead"), none for a blank face.
  static std::vector<std::string> ShownFaces(const Tarnwick::Enemy& enemy);

  // An arrow's hit on the enemy's spine, flying along `flight`.
  static void HitSpine(Tarnwick::Enemy& enemy, Tarnwick::KillEffect effect,
                       Engine::Vector3 flight = Engine::Vector3::forward());

  // Trace events of a kind whose field `field` equals `value`.
  size_t Count(const std::string& kind, const std::string& field, const std::string& value) const;
  void RunSeconds(float seconds) { Frames(int(seconds * 60 + 0.5f)); }
};

}  // namespace EnemyTests
