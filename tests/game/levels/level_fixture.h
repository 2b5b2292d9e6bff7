#pragma once
// Station levels built in code: a clean world whose frames drive the tweens,
// a seeded generator, enemies that record what the level does to them, and
// stations with enemies, cameras, key cages and an alarm button.
#include "game/enemies/enemy.h"
#include "game/levels/level.h"
#include "game/levels/level_preset.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/tween/tween.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <vector>

namespace LevelTests {

inline constexpr float kFrame = 1.0f / 60;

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

// Writes designer fields the way content does, by their names; a reference
// "#name" points at the entry of `refs` with that name.
class FieldWriter : public Engine::LoadContext {
 public:
  explicit FieldWriter(std::map<std::string, Engine::Object*> refs) : LoadContext("test"), refs_(std::move(refs)) {}
  Engine::Object* Resolve(std::string_view ref, std::string& why) override {
    const auto found = refs_.find(std::string(ref.substr(ref.starts_with('#') ? 1 : 0)));
    if (found != refs_.end()) return found->second;
    why = "no such test object";
    return nullptr;
  }
  // Fails the test on any field the type does not take.
  void Write(Engine::Object& target, const nlohmann::json& fields) {
    target.type().load(target, fields, *this);
    EXPECT_TRUE(ok()) << (errors().empty() ? "" : errors().front());
  }

 private:
  std::map<std::string, Engine::Object*> refs_;
};

class LevelTest : public ::testing::Test {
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
    static const bool installed = (Tween::InstallInFrameLoop(), true);
    (void)installed;
    Engine::Log::SetStderr(false);
    Engine::World::Get().Reset();
    Tween::KillAll();
    Engine::Random::InitState(7);
    sink_ = Engine::Log::AddSink([this](Engine::LogLevel level, std::string_view text) {
      if (level == Engine::LogLevel::Error) errors.emplace_back(text);
    });
  }
  void TearDown() override {
    Engine::Log::RemoveSink(sink_);
    Tween::KillAll();
    Engine::World::Get().Reset();
    Engine::Log::SetStderr(true);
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
