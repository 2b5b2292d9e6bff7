#pragma once
// Station levels built in code: a clean world whose frames drive the tweens,
// a seeded generator, enemies that record what the level does to them, and
// stations with enemies, cameras, key cages and an alarm button.
#include "game/enemies/enemy.h"
#include "game/levels/level.h"
#include "game/levels/level_preset.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "tests/game/world_fixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace LevelTests {

// An enemy whose kill effects, deaths and pushes are written down.
class TestEnemy : public Tarnwick::Enemy {
  TW_REFLECT(TestEnemy, Tarnwick::Enemy)
 public:
  struct Effect {
    Tarnwick::KillEffect effect;
    Engine::Vector3 position, direction;
    bool isPlaySound;
  };
  static constexpr float kHeight = 1.8f;

  void StartKillEffect(Tarnwick::KillEffect effect, Engine::Vector3 position, Engine::Vector3 direction,
                       bool isPlaySound) override {
    effects.push_back({effect, position, direction, isPlaySound});
  }
  void Kill(Engine::Vector3 hitPosition) override {
    killedAt.push_back(hitPosition);
    Enemy::Kill(true);
  }
  using Enemy::Kill;
  void AddForce(Engine::Vector3 direction) override { forces.push_back(direction); }
  Engine::Vector3 HeadPointPosition() const override {
    return transform()->position() + Engine::Vector3{0, kHeight, 0};
  }

  std::vector<Effect> effects;
  std::vector<Engine::Vector3> killedAt;
  std::vector<Engine::Vector3> forces;
};

using GameTests::FieldWriter;

class LevelTest : public GameTests::WorldTest {
 public:
  // A station level: one station per entry, with that many enemies and
  // cameras, an alarm button each, a floor slab under the whole level and a
  // navigation surface on the root. Not yet initialised.
  struct StationPlan {
    int enemies = 0;
    int cameras = 0;
  };
  struct BuiltLevel {
    Engine::GameObject* root = nullptr;
    Tarnwick::Level* level = nullptr;
    std::vector<Tarnwick::LevelPreset*> presets;
    std::vector<std::vector<TestEnemy*>> enemies;
    std::vector<std::vector<Tarnwick::SurveillanceCamera*>> cameras;
    std::vector<Tarnwick::AlertButton*> buttons;
  };

 protected:
  void SetUp() override {
    WorldTest::SetUp();
    sink_ = Engine::Log::AddSink([this](Engine::LogLevel level, std::string_view text) {
      if (level == Engine::LogLevel::Error) errors.emplace_back(text);
    });
  }
  void TearDown() override {
    Engine::Log::RemoveSink(sink_);
    WorldTest::TearDown();
  }

  static void Frames(int count) {
    for (int i = 0; i < count; ++i) Engine::World::Get().RunFrame(kFrame);
  }

  static Engine::GameObject* Child(const std::string& name, Engine::Transform* parent,
                                   Engine::Vector3 localPosition = {}) {
    Engine::GameObject* go = Engine::World::Get().CreateObject(name, parent);
    go->transform()->SetLocalPosition(localPosition);
    return go;
  }

  BuiltLevel BuildLevel(const std::vector<StationPlan>& stations);

  std::vector<std::string> errors;

 private:
  int sink_ = 0;
};

}  // namespace LevelTests
