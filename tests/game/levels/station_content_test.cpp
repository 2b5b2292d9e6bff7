// The game's station level templates: each loads, starts like a built level
// and has what play needs of it.
#include "core/meshes/mesh_combiner.h"
#include "hosts/app.h"
#include "platform/engine/content.h"
#include "platform/engine/layers.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/render/renderer.h"
#include "tests/game/levels/level_fixture.h"

#include <algorithm>
#include <tuple>
#include <vector>

namespace LevelTests {
namespace {

class StationContentTest : public LevelTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    App::RegisterTypes();
    Engine::Content::SetRoot(TW_CONTENT);
    Engine::Content::ClearCache();
    Engine::ContentErrors physics;
    ASSERT_TRUE(Engine::LoadPhysicsSettings(physics)) << physics.Joined();
  }
  void TearDown() override {
    Engine::Content::ClearCache();
    LevelTest::TearDown();
  }
};

TEST_P(StationContentTest, StartsWithAWalkableMeshAndEndsAtAnEmptyFinish) {
  Engine::ContentErrors loadErrors;
  auto* prefab = Engine::Content::Load<Engine::GameObject>(std::string("prefabs/levels/") + GetParam(), loadErrors);
  ASSERT_TRUE(prefab) << loadErrors.Joined();
  Tarnwick::Level* level = Engine::Instantiate(prefab)->GetComponent<Tarnwick::Level>();
  ASSERT_TRUE(level);
  level->Init();
  Frames(1);
  EXPECT_TRUE(errors.empty()) << errors.front();
  ASSERT_TRUE(level->NavMeshSurface());
  EXPECT_TRUE(level->NavMeshSurface()->navMeshData());

  const auto& presets = level->LevelPresets();
  ASSERT_GE(presets.size(), 2u);
  EXPECT_TRUE(presets.back()->Enemies().empty()) << "the finish holds no enemy";
  const int groundLayer = Engine::Layers::NameToLayer("Ground");
  for (size_t i = 0; i < presets.size(); ++i) {
    SCOPED_TRACE(presets[i]->gameObject()->name());
    ASSERT_TRUE(presets[i]->LookPressetPoint());
    if (i > 0) EXPECT_GE(presets[i]->PathToPresset().size(), 2u) << "a run leads from the previous station";
    if (i + 1 == presets.size()) continue;
    Engine::Transform* ground = presets[i]->Ground();
    ASSERT_TRUE(ground);
    EXPECT_EQ(ground->gameObject()->layer(), groundLayer);
    EXPECT_TRUE(ground->gameObject()->GetComponent<Engine::BoxCollider>());
  }
}

// The level's boxes draw as one merged mesh per material: as many vertices
// as the boxes had, each where its box drew it, the boxes' own drawing off.
TEST_P(StationContentTest, TheScenerysBoxesDrawMergedWhereTheyStood) {
  Engine::ContentErrors loadErrors;
  auto* prefab = Engine::Content::Load<Engine::GameObject>(std::string("prefabs/levels/") + GetParam(), loadErrors);
  ASSERT_TRUE(prefab) << loadErrors.Joined();
  Engine::GameObject* level = Engine::Instantiate(prefab);
  std::vector<Engine::Vector3> sources;
  std::vector<Engine::MeshRenderer*> renderers;
  for (auto* marker : level->GetComponentsInChildren<Core::ParentForCombineMesh>())
    for (auto* renderer : marker->gameObject()->GetComponentsInChildren<Engine::MeshRenderer>()) {
      renderers.push_back(renderer);
      const auto* filter = renderer->GetComponent<Engine::MeshFilter>();
      for (const Engine::Vector3& v : filter->sharedMesh()->vertices())
        sources.push_back(filter->transform()->TransformPoint(v));
    }
  ASSERT_FALSE(sources.empty()) << "the ground is scenery";
  Frames(1);
  Engine::Transform* combined = level->transform()->Find("Combined_Group_Scenery");
  ASSERT_TRUE(combined);
  std::vector<Engine::Vector3> merged;
  for (auto* filter : combined->gameObject()->GetComponentsInChildren<Engine::MeshFilter>())
    for (const Engine::Vector3& v : filter->sharedMesh()->vertices()) merged.push_back(filter->transform()->TransformPoint(v));
  ASSERT_EQ(merged.size(), sources.size());
  // The boxes of one material keep their order, and the materials are few: compare as sets of points.
  auto byPosition = [](const Engine::Vector3& a, const Engine::Vector3& b) {
    return std::tie(a.x, a.y, a.z) < std::tie(b.x, b.y, b.z);
  };
  std::sort(sources.begin(), sources.end(), byPosition);
  std::sort(merged.begin(), merged.end(), byPosition);
  for (size_t i = 0; i < merged.size(); ++i) ASSERT_LT((merged[i] - sources[i]).magnitude(), 1e-4f) << i;
  for (auto* renderer : renderers) EXPECT_FALSE(renderer->enabled());
  EXPECT_LT(combined->childCount(), int(renderers.size())) << "fewer draws than boxes";
}

INSTANTIATE_TEST_SUITE_P(Templates, StationContentTest,
                         ::testing::Values("Station01", "Station02", "Station03", "Station04", "Station05",
                                           "Station06", "Station07", "Station08", "Station09", "Station10",
                                           "Station11", "Station12"));

}  // namespace
}  // namespace LevelTests
