// The game's station level templates: each loads, starts like a built level
// and has what play needs of it.
#include "core/meshes/parent_for_combine_mesh.h"
#include "hosts/app.h"
#include "platform/engine/content.h"
#include "platform/engine/layers.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/render/renderer.h"
#include "tests/game/levels/level_fixture.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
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
  // Init() alone leaves the mesh unbuilt. It appears during the next frame, so one frame must pass
  // before navMeshData() is read.
  Frames(1);
  // The streamed message is evaluated only on failure, so front() is not called on an empty list.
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
    // The last station needs a look point and a path but no ground, so the checks below skip it.
    // With three presets, i = 2 stops here.
    if (i + 1 == presets.size()) continue;
    Engine::Transform* ground = presets[i]->Ground();
    ASSERT_TRUE(ground);
    EXPECT_EQ(ground->gameObject()->layer(), groundLayer);
    EXPECT_TRUE(ground->gameObject()->GetComponent<Engine::BoxCollider>());
  }
}

// What the active mesh renderers below `roots` draw, by material: the world
// position of every vertex, sorted.
std::map<std::string, std::vector<std::tuple<float, float, float>>> DrawnVertices(
    const std::vector<Engine::GameObject*>& roots) {
  std::map<std::string, std::vector<std::tuple<float, float, float>>> drawn;
  std::vector<Engine::MeshRenderer*> renderers;
  for (const Engine::GameObject* root : roots)
    for (Engine::MeshRenderer* r : root->GetComponentsInChildren<Engine::MeshRenderer>()) renderers.push_back(r);
  for (const Engine::MeshRenderer* r : renderers) {
    if (!r->enabled() || !r->HasGeometry()) continue;
    const Engine::Matrix4x4 toWorld = r->transform()->localToWorldMatrix();
    auto& list = drawn[r->sharedMaterial() ? r->sharedMaterial()->name() : ""];
    for (const Engine::Vector3& v : r->mesh()->vertices()) {
      const Engine::Vector3 w = toWorld.MultiplyPoint3x4(v);
      // Rounded to a tenth of a millimetre, so that float noise sorts alike.
      list.emplace_back(std::round(w.x * 1e4f) / 1e4f, std::round(w.y * 1e4f) / 1e4f, std::round(w.z * 1e4f) / 1e4f);
    }
  }
  for (auto& [material, list] : drawn) std::sort(list.begin(), list.end());
  return drawn;
}

// The scenery is drawn from one mesh per material once the level starts,
// at the same places, and every collider stays as it was.
TEST_P(StationContentTest, CombinesItsSceneryWithoutMovingItOrTouchingColliders) {
  Engine::ContentErrors loadErrors;
  auto* prefab = Engine::Content::Load<Engine::GameObject>(std::string("prefabs/levels/") + GetParam(), loadErrors);
  ASSERT_TRUE(prefab) << loadErrors.Joined();
  Engine::GameObject* level = Engine::Instantiate(prefab);
  level->GetComponent<Tarnwick::Level>()->Init();
  std::vector<Engine::GameObject*> scenery;
  for (const auto* parent : level->GetComponentsInChildren<Core::ParentForCombineMesh>())
    scenery.push_back(parent->gameObject());
  ASSERT_FALSE(scenery.empty());
  const auto before = DrawnVertices(scenery);
  const auto colliders = level->GetComponentsInChildren<Engine::Collider>();
  const size_t renderersBefore = level->GetComponentsInChildren<Engine::MeshRenderer>().size();
  Frames(1);
  EXPECT_TRUE(errors.empty()) << errors.front();

  Engine::Transform* combined = level->transform()->Find("Combined_Group_Scenery");
  ASSERT_TRUE(combined);
  EXPECT_EQ(size_t(combined->childCount()), before.size()) << "one combined mesh per material";
  EXPECT_EQ(DrawnVertices({combined->gameObject()}), before);
  EXPECT_TRUE(DrawnVertices(scenery).empty()) << "the sources are hidden";
  EXPECT_LT(level->GetComponentsInChildren<Engine::MeshRenderer>().size(), renderersBefore);
  EXPECT_EQ(level->GetComponentsInChildren<Engine::Collider>(), colliders);
}

// The dressing round the stations is drawn only: nothing in it collides, so
// the shots, the views and the walkable mesh see what they saw without it.
TEST_P(StationContentTest, ItsSceneryHasNoCollider) {
  Engine::ContentErrors loadErrors;
  auto* prefab = Engine::Content::Load<Engine::GameObject>(std::string("prefabs/levels/") + GetParam(), loadErrors);
  ASSERT_TRUE(prefab) << loadErrors.Joined();
  Engine::GameObject* level = Engine::Instantiate(prefab);
  Engine::Transform* dressing = level->transform()->Find("Scenery");
  ASSERT_TRUE(dressing);
  EXPECT_GT(dressing->childCount(), 0);
  EXPECT_TRUE(dressing->gameObject()->GetComponentsInChildren<Engine::Collider>().empty());
}

INSTANTIATE_TEST_SUITE_P(Templates, StationContentTest,
                         ::testing::Values("Station01", "Station02", "Station03", "Station04", "Station05",
                                           "Station06", "Station07", "Station08", "Station09", "Station10",
                                           "Station11", "Station12"));

// The bonus yards and the bonus road are dressed the same way, and their
// roots carry their levels' names, as the stations' do.
class BonusContentTest : public StationContentTest {};

TEST_P(BonusContentTest, ItsSceneryHasNoColliderAndItsRootTheLevelsName) {
  Engine::ContentErrors loadErrors;
  auto* prefab = Engine::Content::Load<Engine::GameObject>(std::string("prefabs/levels/") + GetParam(), loadErrors);
  ASSERT_TRUE(prefab) << loadErrors.Joined();
  EXPECT_EQ(prefab->name(), GetParam());
  Engine::GameObject* level = Engine::Instantiate(prefab);
  Engine::Transform* dressing = level->transform()->Find("Scenery");
  ASSERT_TRUE(dressing);
  EXPECT_GT(dressing->childCount(), 0);
  EXPECT_TRUE(dressing->gameObject()->GetComponentsInChildren<Engine::Collider>().empty());
}

INSTANTIATE_TEST_SUITE_P(Templates, BonusContentTest, ::testing::Values("Bonus01", "Bonus02", "BonusCars01"));

}  // namespace
}  // namespace LevelTests
