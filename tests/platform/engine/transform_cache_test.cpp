// Transforms keep their world pose and objects their activeInHierarchy
// once worked out; these tests warm those caches, change the hierarchy in
// every way that must spoil them, and check the answers against poses
// worked out by hand.
#include "platform/engine/world.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace Engine;

namespace {

// Builds a chain of Root, Child and Grandchild along +z: with local offsets 2 and 1 the grandchild
// starts at world (0, 0, 3). A change to the root has to reach it through two levels, a change to
// the child through one.
class TransformCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    World::Get().Reset();
    root = World::Get().CreateObject("Root");
    child = World::Get().CreateObject("Child", root->transform());
    grandchild = World::Get().CreateObject("Grandchild", child->transform());
    child->transform()->SetLocalPosition({0, 0, 2});
    grandchild->transform()->SetLocalPosition({0, 0, 1});
  }
  void TearDown() override { World::Get().Reset(); }

  // Reads everything a transform caches, so the next check sees the cache.
  static void Warm(const Transform* t) {
    (void)t->position();
    (void)t->rotation();
    (void)t->lossyScale();
    (void)t->localToWorldMatrix();
  }
  // Rotations leave small rounding errors, so components are compared within 1e-4 rather than
  // exactly.
  static void ExpectNear(Vector3 actual, Vector3 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
  }


 public:  // the steps of a table reach the objects through the fixture
  GameObject* root = nullptr;
  GameObject* child = nullptr;
  GameObject* grandchild = nullptr;
};

}  // namespace

TEST_F(TransformCacheTest, AGrandchildFollowsEveryChangeAboveIt) {
  // Steps add up: each starts from the pose the one before it left, so adding, removing or
  // reordering one can change the values expected of those after it.
  struct Step {
    std::string what;
    std::function<void(TransformCacheTest&)> change;
    Vector3 position;  // the grandchild's world position afterwards
    Vector3 forward;
    Vector3 lossyScale;
  };
  // The grandchild lies 3 from the root along its forward axis. With the root at x = 1 facing +x
  // that gives 1 + 3 = 4, and at scale 2 it gives 1 + 6 = 7. Once the root is at (0, 5, 0),
  // turning the child back to +z leaves the child at x = 2 * 2 = 4 and puts the grandchild 1 * 2 =
  // 2 along z, hence (4, 5, 2).
  const std::vector<Step> steps = {
      {"at rest", [](auto&) {}, {0, 0, 3}, {0, 0, 1}, {1, 1, 1}},
      {"root moved", [](auto& t) { t.root->transform()->SetPosition({1, 0, 0}); }, {1, 0, 3}, {0, 0, 1}, {1, 1, 1}},
      {"root turned to +x", [](auto& t) { t.root->transform()->SetRotation(Quaternion::Euler({0, 90, 0})); },
       {4, 0, 0}, {1, 0, 0}, {1, 1, 1}},
      {"root scaled", [](auto& t) { t.root->transform()->SetLocalScale({2, 2, 2}); }, {7, 0, 0}, {1, 0, 0}, {2, 2, 2}},
      {"root moved locally", [](auto& t) { t.root->transform()->SetLocalPosition({0, 5, 0}); }, {6, 5, 0}, {1, 0, 0},
       {2, 2, 2}},
      {"child turned back by euler angles",
       [](auto& t) { t.child->transform()->SetLocalEulerAngles({0, -90, 0}); }, {4, 5, 2}, {0, 0, 1}, {2, 2, 2}},
      {"child turned by Rotate", [](auto& t) { t.child->transform()->Rotate({0, 90, 0}); }, {6, 5, 0}, {1, 0, 0},
       {2, 2, 2}},
      {"root translated in world space",
       [](auto& t) { t.root->transform()->Translate({0, 0, 1}, Space::World); }, {6, 5, 1}, {1, 0, 0}, {2, 2, 2}},
      {"child set by local rotation", [](auto& t) { t.child->transform()->SetLocalRotation(Quaternion::identity()); },
       {6, 5, 1}, {1, 0, 0}, {2, 2, 2}},
      {"child made to look down -x", [](auto& t) { t.child->transform()->LookAt(Vector3{-100, 5, 1}); }, {2, 5, 1},
       {-1, 0, 0}, {2, 2, 2}},
  };
  for (const Step& step : steps) {
    // All three are read before the change so that their caches are full; a setter that fails to
    // spoil those below it then shows up as an old pose.
    Warm(root->transform());
    Warm(child->transform());
    Warm(grandchild->transform());
    step.change(*this);
    const Transform* t = grandchild->transform();
    ExpectNear(t->position(), step.position, step.what + ": position");
    ExpectNear(t->forward(), step.forward, step.what + ": forward");
    ExpectNear(t->lossyScale(), step.lossyScale, step.what + ": lossy scale");
    // The matrix takes the local origin to the world position, so the cached matrix is checked as
    // well as position().
    ExpectNear(t->localToWorldMatrix().MultiplyPoint3x4(Vector3::zero()), step.position, step.what + ": matrix");
    // A local point one unit ahead lands one scaled unit along forward; scale.x alone is enough
    // because each scale in the table is uniform.
    ExpectNear(t->TransformPoint({0, 0, 1}), step.position + step.forward * step.lossyScale.x, step.what + ": point");
  }
}

TEST_F(TransformCacheTest, ReparentingMovesTheSubtreeWithItsNewParent) {
  GameObject* other = World::Get().CreateObject("Other");
  other->transform()->SetPosition({10, 0, 0});
  Warm(child->transform());
  Warm(grandchild->transform());

  // Keeping its local pose, the child now hangs from the other object.
  child->transform()->SetParent(other->transform(), false);
  ExpectNear(grandchild->transform()->position(), {10, 0, 3}, "under the other object");
  root->transform()->SetPosition({0, 50, 0});
  ExpectNear(grandchild->transform()->position(), {10, 0, 3}, "the old parent moved");
  other->transform()->SetPosition({20, 0, 0});
  ExpectNear(grandchild->transform()->position(), {20, 0, 3}, "the new parent moved");

  // Keeping its world pose, then free of any parent.
  child->transform()->SetParent(root->transform(), true);
  ExpectNear(grandchild->transform()->position(), {20, 0, 3}, "back under the root, world pose kept");
  // With the root at y = 50 the child kept world y = 0 through a local y of -50, so raising the
  // root to 51 lifts the subtree to y = 1.
  root->transform()->SetPosition({0, 51, 0});
  ExpectNear(grandchild->transform()->position(), {20, 1, 3}, "the root moved again");
  child->transform()->SetParent(nullptr, true);
  // Without a parent the local pose is the world pose, so the root's move from y = 51 to 0 leaves
  // the grandchild at (20, 1, 3).
  root->transform()->SetPosition({0, 0, 0});
  ExpectNear(grandchild->transform()->position(), {20, 1, 3}, "detached");
}

TEST_F(TransformCacheTest, ACopyStandsWhereItsOwnPoseSays) {
  root->transform()->SetPosition({1, 2, 3});
  // The original's cached position is now (1, 2, 6); a copy that took the cache along would answer
  // with that instead of (-5, 0, 3).
  Warm(grandchild->transform());
  GameObject* copy = World::Get().Instantiate(root, Vector3{-5, 0, 0}, Quaternion::identity());
  const Transform* copiedGrandchild = copy->transform()->Find("Child/Grandchild");
  ASSERT_NE(copiedGrandchild, nullptr);
  ExpectNear(copiedGrandchild->position(), {-5, 0, 3}, "the copy");
  ExpectNear(grandchild->transform()->position(), {1, 2, 3 + 3}, "the original");
}

TEST_F(TransformCacheTest, ActiveInHierarchyFollowsTheFlagsAbove) {
  // Reading all three flags also fills their caches, so each check prepares the next change.
  auto active = [&] {
    return std::vector<bool>{root->activeInHierarchy(), child->activeInHierarchy(), grandchild->activeInHierarchy()};
  };
  using Flags = std::vector<bool>;
  EXPECT_EQ(active(), (Flags{true, true, true}));

  root->SetActive(false);
  EXPECT_EQ(active(), (Flags{false, false, false}));
  child->SetActive(false);  // inactive already through the root
  root->SetActive(true);
  EXPECT_EQ(active(), (Flags{true, false, false})) << "the child's own flag holds it off";
  child->SetActive(true);
  EXPECT_EQ(active(), (Flags{true, true, true}));
  grandchild->SetActive(false);
  root->SetActive(false);
  root->SetActive(true);
  EXPECT_EQ(active(), (Flags{true, true, false})) << "the grandchild stays off by its own flag";
  grandchild->SetActive(true);

  // Moved under an inactive object and back out.
  GameObject* shelf = World::Get().CreateObject("Shelf");
  shelf->SetActive(false);
  // Their own flags stay on, so child and grandchild go off only through the shelf and come back
  // once moved under the active root.
  child->transform()->SetParent(shelf->transform());
  EXPECT_EQ(active(), (Flags{true, false, false}));
  child->transform()->SetParent(root->transform());
  EXPECT_EQ(active(), (Flags{true, true, true}));

  // Made under an inactive parent, and copied from an inactive original.
  GameObject* late = World::Get().CreateObject("Late", shelf->transform());
  EXPECT_FALSE(late->activeInHierarchy());
  // The flag is copied with the object, so the copied grandchild is off through its parent
  // although its own flag is on, and switching on the copied child alone brings it back.
  child->SetActive(false);
  GameObject* copy = World::Get().Instantiate(root);
  const Transform* copiedGrandchild = copy->transform()->Find("Child/Grandchild");
  ASSERT_NE(copiedGrandchild, nullptr);
  EXPECT_TRUE(copy->activeInHierarchy());
  EXPECT_FALSE(copiedGrandchild->gameObject()->activeInHierarchy());
  copy->transform()->Find("Child")->gameObject()->SetActive(true);
  EXPECT_TRUE(copiedGrandchild->gameObject()->activeInHierarchy());
}
