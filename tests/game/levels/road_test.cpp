// The endless road of the car levels, built in code: sections of known
// lengths with spawn points at known places, a target that drives toward -z.
#include "game/levels/runtime_environmant_controller.h"
#include "tests/game/levels/level_fixture.h"

#include <algorithm>
#include <set>

namespace LevelTests {
namespace {

using Tarnwick::RuntimeEnvironmantController;
using Tarnwick::RuntimeEnvironmentObject;

class RoadTest : public LevelTest {
 protected:
  // A section template `length` long with spawn points at the given local positions.
  Engine::GameObject* Section(const std::string& name, float length, const std::vector<Engine::Vector3>& points) {
    Engine::GameObject* go = Child(name, nullptr, {0, -100, 0});
    auto* section = go->AddComponent<RuntimeEnvironmentObject>();
    std::map<std::string, Engine::Object*> refs;
    nlohmann::json spawnRefs = nlohmann::json::array();
    for (size_t i = 0; i < points.size(); ++i) {
      const std::string id = name + "_point" + std::to_string(i);
      refs[id] = Child(id, go->transform(), points[i])->transform();
      spawnRefs.push_back("#" + id);
    }
    FieldWriter(refs).Write(*section, {{"_size", {10, 1, length}}, {"_enemySpawnPoints", spawnRefs}});
    return go;
  }
  RuntimeEnvironmantController* Road(const std::vector<Engine::GameObject*>& templates, Engine::Transform* target) {
    Engine::GameObject* go = Child("Road", nullptr, {});
    auto* road = go->AddComponent<RuntimeEnvironmantController>();
    std::map<std::string, Engine::Object*> refs{{"target", target}};
    nlohmann::json environments = nlohmann::json::array();
    for (Engine::GameObject* t : templates) {
      refs[t->name()] = t->GetComponent<RuntimeEnvironmentObject>();
      environments.push_back("#" + t->name());
    }
    FieldWriter(refs).Write(*road, {{"_environments", environments}, {"_target", "#target"}});
    road->Init();
    return road;
  }
  static std::vector<float> Starts(const RuntimeEnvironmantController& road) {
    std::vector<float> z;
    for (const auto& section : road.ActiveEnvironments()) z.push_back(section->transform()->position().z);
    return z;
  }
};

// The first sections come from three different templates, laid one after
// another from the target along +z, the farthest first in the list.
TEST_F(RoadTest, TheFirstSectionsUseEveryTemplateOnceAndJoinEndToEnd) {
  Engine::Transform* target = Child("Target", nullptr, {3, 0, 0})->transform();
  RuntimeEnvironmantController* road =
      Road({Section("A", 10, {}), Section("B", 20, {}), Section("C", 30, {})}, target);
  ASSERT_EQ(road->ActiveEnvironments().size(), 3u);
  std::set<float> lengths;
  float expectedStart = 0;
  std::vector<float> starts = Starts(*road);
  std::reverse(starts.begin(), starts.end());
  for (size_t i = 0; i < starts.size(); ++i) {
    const auto& section = road->ActiveEnvironments()[road->ActiveEnvironments().size() - 1 - i];
    EXPECT_FLOAT_EQ(starts[i], expectedStart);
    EXPECT_FLOAT_EQ(section->transform()->position().x, 3) << "under the target";
    lengths.insert(section->Size().z);
    expectedStart += section->Size().z;
  }
  EXPECT_EQ(lengths, (std::set<float>{10, 20, 30}));
}

// As the target drives on, each step recycles at most the section farthest
// behind and lays one in front, so the road always holds the same count.
TEST_F(RoadTest, TheRoadGrowsAheadOfTheTargetOneSectionAStepAtMost) {
  Engine::Transform* target = Child("Target", nullptr, {})->transform();
  RuntimeEnvironmantController* road = Road({Section("A", 10, {}), Section("B", 10, {})}, target);
  Frames(1);  // the sections start
  for (int step = 0; step < 200; ++step) {
    const std::vector<float> before = Starts(*road);
    target->SetPosition(target->position() - Engine::Vector3{0, 0, 0.5f});
    Engine::World::Get().RunFrame(0.02f);
    const std::vector<float> after = Starts(*road);
    ASSERT_EQ(after.size(), 3u);
    const bool recycled = after.back() != before.back();
    if (recycled) {
      EXPECT_FLOAT_EQ(after.back(), before.back() - 10) << "laid in front of the last";
      EXPECT_FLOAT_EQ(after.front(), before[1]) << "the farthest behind went";
    }
    EXPECT_LT(after.back(), target->position().z + 10.01f) << "step " << step;
  }
  EXPECT_LT(Starts(*road).front(), 30) << "the sections behind were recycled";
}

// Spawn points are handed out only behind the target (more than 2.5 and
// less than 20 units along +z), on the side asked, each once until its
// section is laid again.
TEST_F(RoadTest, SpawnPointsComeBehindTheTargetOnTheSideAskedAndOnlyOnce) {
  Engine::Transform* target = Child("Target", nullptr, {})->transform();
  const std::vector<Engine::Vector3> points{{5, 0, 2}, {5, 0, 10}, {5, 0, 25}, {-5, 0, 10}, {-5, 0, 12}};
  RuntimeEnvironmantController* road = Road({Section("A", 40, points)}, target);
  Frames(1);
  struct Case {
    int side;
    std::set<std::pair<float, float>> expected;  // (x, z)
  };
  for (const Case& c : {Case{1, {{5, 10}}}, Case{-1, {{-5, 10}, {-5, 12}}}}) {
    std::set<std::pair<float, float>> got;
    for (int i = 0; i < 50; ++i)
      if (auto p = road->GetRandomSpawnPoint(c.side)) EXPECT_TRUE(got.insert({p->x, p->z}).second) << "given twice";
    EXPECT_EQ(got, c.expected) << "side " << c.side;
  }
  EXPECT_FALSE(road->GetRandomSpawnPoint(0)) << "every point in reach was used";
}

}  // namespace
}  // namespace LevelTests
