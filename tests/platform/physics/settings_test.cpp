/*
 * Checks that physics settings, layer collision rules and prefab bodies are read correctly from
 * JSON content. Each test points Content at a folder, either the shipped one or a temporary one
 * written on the spot, loads from it, and then inspects the global Physics state or the created
 * objects. The root has to be set before loading, and failed loads are judged by the text gathered
 * in ContentErrors.
 */
#include "tests/platform/physics/physics_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace Engine;

namespace PhysicsTests {
namespace {

namespace fs = std::filesystem;

class SettingsTest : public PhysicsTest {
 protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    RegisterPhysicsTypes();
  }
  void TearDown() override {
    // The next test points Content at another root, so nothing cached from this one may carry
    // over.
    Content::ClearCache();
    PhysicsTest::TearDown();
  }
  // A content folder of the given files, with the game's layer names.
  fs::path Folder(const std::string& name, const std::vector<std::pair<std::string, std::string>>& files) {
    fs::path root = fs::path(::testing::TempDir()) / ("physics_" + name);
    // The folder name is the same on every run, so leftovers from an earlier run are removed
    // first.
    fs::remove_all(root);
    fs::create_directories(root / "Resources/Engine");
    // The unnamed stream closes at the end of the statement, so the text is on disk before
    // anything loads it.
    std::ofstream(root / "Resources/Engine/TagsAndLayers.json")
        << R"({"type": "TagsAndLayers", "fields": {"Tags": [], "Layers": {"8": "Enemy", "10": "Player", "11": "Ground"}}})";
    for (const auto& [path, text] : files) {
      // Opening an ofstream does not create missing folders, so the parent has to exist first.
      fs::create_directories((root / path).parent_path());
      std::ofstream(root / path) << text;
    }
    return root;
  }
};

// Every layer collides with every other but one pair: the ragdolls of the
// riders of a car sit inside its shapes and must not push it.
TEST_F(SettingsTest, ShippedSettingsHaveEarthGravityAndEveryLayerCollidingButRidersWithCars) {
  const char* dir = std::getenv("TW_CONTENT_DIR");
  Content::SetRoot(dir ? dir : TW_SOURCE_CONTENT_DIR);
  // Gravity and one layer pair are set wrong on purpose: the checks below pass only if loading
  // overwrites both.
  Physics::SetGravity({0, 0, 0});
  Physics::IgnoreLayerCollision(kEnemy, kGround);
  ContentErrors errors;
  ASSERT_TRUE(LoadPhysicsSettings(errors)) << errors.Joined();
  EXPECT_EQ(Physics::gravity(), Vector3(0, -9.81f, 0));
  EXPECT_FLOAT_EQ(Physics::defaultContactOffset(), 0.01f);
  for (const char* a : {"Default", "Enemy", "EnemyRagdoll", "Player", "Ground", "Obstacle", "Car", "UI"})
    for (const char* b : {"Default", "Enemy", "EnemyRagdoll", "Player", "Ground", "Obstacle", "Car", "UI"}) {
      int la = Layers::NameToLayer(a), lb = Layers::NameToLayer(b);
      ASSERT_GE(la, 0) << a;
      const std::string pair = std::string(a) + "/" + b;
      // The loops visit each pair in both orders, so both spellings count as the exception.
      const bool riderInCar = pair == "Car/EnemyRagdoll" || pair == "EnemyRagdoll/Car";
      EXPECT_EQ(Physics::GetIgnoreLayerCollision(la, lb), riderInCar) << pair;
    }
}

// A row lists all the layers its own layer collides with, and one row leaving the other layer out
// is enough to ignore the pair. Ground lists Player, but Player's row omits Ground, so they pass
// through each other. Enemy has no row and so objects to nothing: Ground lists it, and they
// collide.
TEST_F(SettingsTest, MatrixRowsNameTheLayersTheyCollideWith) {
  Content::SetRoot(Folder("rows", {{"Resources/Engine/PhysicsSettings.json",
                                    R"({"type": "PhysicsSettings", "fields": {"Gravity": [0, -5, 0],
                                        "LayerCollisionMatrix": {"Player": ["Default", "Player"], "Ground": ["Player", "Enemy", "Ground"]}}})"}}));
  ContentErrors errors;
  ASSERT_TRUE(LoadPhysicsSettings(errors)) << errors.Joined();
  EXPECT_EQ(Physics::gravity(), Vector3(0, -5, 0));
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(kPlayer, 0));
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(kPlayer, kPlayer));
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(kPlayer, kGround));  // Player leaves Ground out
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(kPlayer, kEnemy));
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(kGround, kEnemy));
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(kGround, 0));  // Ground leaves Default out
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(kEnemy, 0));  // unlisted rows collide with all
}

TEST_F(SettingsTest, UnknownLayerNamesAreContentErrors) {
  Content::SetRoot(Folder("bad", {{"Resources/Engine/PhysicsSettings.json",
                                   R"({"type": "PhysicsSettings", "fields": {"Gravity": [0, -5, 0],
                                       "LayerCollisionMatrix": {"Player": ["Default", "Ghost"], "Sky": []}}})"}}));
  // Differs from the file's -5, so the check below can tell that a failed load applied nothing,
  // not even the valid gravity beside the bad matrix.
  Physics::SetGravity({0, -1, 0});
  ContentErrors errors;
  EXPECT_FALSE(LoadPhysicsSettings(errors));
  EXPECT_EQ(Physics::gravity(), Vector3(0, -1, 0));  // the old settings stay
  std::string text = errors.Joined();
  // The index counts from zero: "Ghost" is the second entry in Player's list.
  EXPECT_NE(text.find("LayerCollisionMatrix.Player[1]: expected a layer named in Resources/Engine/TagsAndLayers, not \"Ghost\""),
            std::string::npos) << text;
  // An unknown row name is an error even with an empty list, and it is reported in the same pass
  // as "Ghost".
  EXPECT_NE(text.find("not \"Sky\""), std::string::npos) << text;
}

TEST_F(SettingsTest, PrefabBodiesAndCollidersLoadFromContent) {
  Content::SetRoot(Folder("prefab", {{"prefabs/Crate.json", R"({"root": {"name": "Crate", "layer": "Enemy", "components": [
      {"type": "Rigidbody", "fields": {"Mass": 3, "Constraints": ["FreezeRotationX", "FreezeRotationZ"]}},
      {"type": "BoxCollider", "fields": {"Size": [1, 2, 1], "Center": [0, 1, 0]}},
      {"type": "CapsuleCollider", "fields": {"Direction": "Z", "IsTrigger": true}}]}})"},
                                     {"prefabs/Broken.json", R"({"root": {"name": "Broken", "components": [
      {"type": "Rigidbody", "fields": {"Constraints": "FreezeSideways"}}]}})"}}));
  ContentErrors errors;
  auto* prefab = Content::Load<GameObject>("prefabs/Crate", errors);
  ASSERT_NE(prefab, nullptr) << errors.Joined();
  GameObject* crate = Instantiate(prefab, {0, 0, 0}, Quaternion::identity());
  auto* body = crate->GetComponent<Rigidbody>();
  ASSERT_NE(body, nullptr);
  EXPECT_FLOAT_EQ(body->mass(), 3);
  EXPECT_EQ(body->constraints(), RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationZ);
  EXPECT_EQ(crate->GetComponent<CapsuleCollider>()->direction(), CapsuleDirection::Z);
  EXPECT_TRUE(crate->GetComponent<CapsuleCollider>()->isTrigger());
  RaycastHit hit;
  // The mask admits only the Enemy layer, so a hit also proves that the prefab's layer name was
  // resolved. The box is 2 high and centred at y = 1, which puts its top at 2. No step runs first:
  // the query has to see the new colliders at once.
  ASSERT_TRUE(Physics::Raycast(Vector3{0, 5, 0}, Vector3::down(), hit, 10, 1u << kEnemy));
  EXPECT_NEAR(hit.point.y, 2.0f, 1e-4f);
  EXPECT_EQ(hit.rigidbody, body);

  // A fresh list keeps this expected failure apart from the errors of the good prefab.
  ContentErrors bad;
  EXPECT_EQ(Content::Load<GameObject>("prefabs/Broken", bad), nullptr);
  EXPECT_NE(bad.Joined().find("Constraints: expected one of \"None\""), std::string::npos) << bad.Joined();
}

}  // namespace
}  // namespace PhysicsTests
