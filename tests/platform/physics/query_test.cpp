/*
 * Checks rays, sphere casts, overlaps and closest points against scenes whose answers can be
 * worked out by hand. The tests cover filtering by layer and trigger, the order of results, exact
 * hit geometry, and which object a hit reports. Several change a collider and query again, either
 * at once or after some frames, to pin when a change must become visible. Walls and NameOf let
 * many checks compare plain object names.
 */
#include "tests/platform/physics/physics_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

using namespace Engine;

namespace PhysicsTests {
namespace {

class QueryTest : public PhysicsTest {
 protected:
  // Three walls ahead along +z on three layers; the nearest is a trigger.
  void Walls() {
    // The walls are 0.5 thick, so from the origin their near faces are at 4.75, 9.75 and 14.75.
    // The gate stays on layer 0.
    Box("Gate", {0, 0, 5}, {4, 4, 0.5f})->SetIsTrigger(true);
    Box("Guard", {0, 0, 10}, {4, 4, 0.5f}, kEnemy);
    Box("Wall", {0, 0, 15}, {4, 4, 0.5f}, kGround);
  }
  static std::string NameOf(const RaycastHit& hit) { return hit.collider ? hit.collider->gameObject()->name() : "-"; }
};

// One filter setting and the first object it should let through. The global switch matters only
// when triggers is UseGlobal.
struct MaskCase {
  uint32_t mask;
  QueryTriggerInteraction triggers;
  bool globalHitsTriggers;
  const char* expected;  // the first object hit, "-" for none
};

TEST_F(QueryTest, RaysAndSpheresHitWhatTheMaskAndTriggerChoiceAllow) {
  Walls();
  uint32_t guardAndWall = (1u << kEnemy) | (1u << kGround);
  // In the first two rows the global switch says the opposite of the explicit choice, so they show
  // that the explicit choice wins.
  const MaskCase cases[] = {
      {Layers::kAll, QueryTriggerInteraction::Collide, false, "Gate"},
      {Layers::kAll, QueryTriggerInteraction::Ignore, true, "Guard"},
      {Layers::kAll, QueryTriggerInteraction::UseGlobal, true, "Gate"},
      {Layers::kAll, QueryTriggerInteraction::UseGlobal, false, "Guard"},
      {guardAndWall, QueryTriggerInteraction::Collide, true, "Guard"},
      {1u << kGround, QueryTriggerInteraction::Collide, true, "Wall"},
      {1u << kPlayer, QueryTriggerInteraction::Collide, true, "-"},
      {0, QueryTriggerInteraction::Collide, true, "-"},
  };
  for (const MaskCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.mask) + " " + EnumName(c.triggers) + (c.globalHitsTriggers ? " global on" : ""));
    Physics::SetQueriesHitTriggers(c.globalHitsTriggers);
    RaycastHit ray, sphere;
    bool rayHit = Physics::Raycast(Vector3{0, 0, 0}, Vector3::forward(), ray, 100, c.mask, c.triggers);
    bool sphereHit = Physics::SphereCast(Vector3{0, 0, 0}, 0.5f, Vector3::forward(), sphere, 100, c.mask, c.triggers);
    // The hit is looked at only when the query reported one, so nothing is assumed about its
    // contents after a miss.
    EXPECT_EQ(rayHit ? NameOf(ray) : "-", c.expected);
    EXPECT_EQ(sphereHit ? NameOf(sphere) : "-", c.expected);
    // The overload without a hit result must agree with the one that fills it in.
    EXPECT_EQ(Physics::Raycast(Vector3{0, 0, 0}, Vector3::forward(), 100, c.mask, c.triggers), rayHit);
  }
}

// Queries skip a broadphase tree that holds no collider of their layers;
// what each tree holds changes between steps too, and queries must follow.
TEST_F(QueryTest, QueriesFindCollidersThatChangedLayerOrTreeSinceTheStep) {
  const uint32_t ground = 1u << kGround;
  Box("Wall", {0, 0, 10}, {4, 4, 0.5f}, kGround);
  BoxCollider* crate = Box("Crate", {0, 0, 5}, {1, 1, 1}, kEnemy);
  Rigidbody* body = crate->gameObject()->AddComponent<Rigidbody>();
  body->SetUseGravity(false);
  body->SetIsKinematic(true);  // placed every step: filed with the moving ones
  for (int i = 0; i < 5; ++i) OneStep();  // a few steps unmoved file the wall with the fixed
  RaycastHit hit;
  // The crate stands in front of the wall, so only the mask can make the ray reach the wall.
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 50, ground));
  EXPECT_EQ(hit.collider->gameObject()->name(), "Wall") << "the crate is on another layer";

  // No step runs between this and the next ray, so the layer change must reach the query
  // structures by itself.
  crate->gameObject()->SetLayer(kGround);
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 50, ground));
  EXPECT_EQ(hit.collider->gameObject()->name(), "Crate") << "its new layer counts at once";
  Collider* found[4];
  EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 5}, 1, found, ground), 1);

  // A static collider moved by code and synced leaves the fixed tree.
  BoxCollider* post = Box("Post", {3, 0, 0}, {1, 1, 1}, kPlayer);
  for (int i = 0; i < 5; ++i) OneStep();
  // The post is at x = 3, off the ray, so its layer has nothing to hit yet.
  ASSERT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 50, 1u << kPlayer));
  post->transform()->SetPosition({0, 0, 3});
  // Passes the new position to the physics without running a step.
  Physics::SyncTransforms();
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 50, 1u << kPlayer));
  EXPECT_EQ(hit.collider, post);
}

TEST_F(QueryTest, RaycastAllIsSortedNearestFirstAndNonAllocKeepsTheNearest) {
  Walls();
  // The ray comes from behind, so nearest first is the reverse of the order in which the walls
  // were made.
  Ray ray({0, 0, 20}, Vector3::back());
  std::vector<RaycastHit> all = Physics::RaycastAll(ray, 100);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(NameOf(all[0]), "Wall");
  EXPECT_EQ(NameOf(all[1]), "Guard");
  EXPECT_EQ(NameOf(all[2]), "Gate");
  // The far face of the wall is at z = 15.25, and 20 - 15.25 = 4.75.
  EXPECT_NEAR(all[0].distance, 4.75f, 1e-4f);
  std::array<RaycastHit, 2> buffer;
  // Three walls are hit but only two fit. The farthest must be dropped, and the result is the
  // number written.
  ASSERT_EQ(Physics::RaycastNonAlloc(ray, buffer, 100), 2);
  EXPECT_EQ(NameOf(buffer[0]), "Wall");
  EXPECT_EQ(NameOf(buffer[1]), "Guard");
  EXPECT_EQ(Physics::RaycastNonAlloc(ray, buffer, 7), 1);  // the guard is 9.75 away
  EXPECT_EQ(Physics::SphereCastAll(ray, 0.3f, 100, 1u << kEnemy).size(), 1u);
}

struct ExactCase {
  const char* name;
  Vector3 origin, direction;
  Vector3 point, normal;
  float distance;
};

TEST_F(QueryTest, RayHitsOnBoxSphereAndCapsuleAreExact) {
  // A box turned 90 degrees about Y (so its 4-long side runs along x), a sphere, a lying capsule.
  auto* box = Box("Box", {0, 1, 0}, {2, 2, 4});
  box->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
  Sphere("Sphere", {10, 0, 0}, 1.5f);
  GameObject* capsuleObject = Object("Capsule", {-10, 2, 0});
  auto* capsule = capsuleObject->AddComponent<CapsuleCollider>();
  capsule->SetRadius(0.5f);
  // The height includes the round caps, so their centres lie 1.5 - 0.5 = 1 to each side, at x =
  // -11 and -9, and the ends at -11.5 and -8.5.
  capsule->SetHeight(3);
  capsule->SetDirection(CapsuleDirection::X);
  // The sine and cosine of 45 degrees, so that the slanted directions have length one.
  const float s = 0.70710678f;
  // The slanted rays aim at a centre, so the distance is the start distance less the radius: 5 -
  // 1.5 = 3.5 for the sphere and 3 - 0.5 = 2.5 for the capsule's cap.
  const ExactCase cases[] = {
      {"box from above", {1.5f, 5, 0.3f}, {0, -1, 0}, {1.5f, 2, 0.3f}, {0, 1, 0}, 3},
      {"box long side", {-6, 1, 0}, {1, 0, 0}, {-2, 1, 0}, {-1, 0, 0}, 4},
      {"box short side", {0.5f, 1.5f, -5}, {0, 0, 1}, {0.5f, 1.5f, -1}, {0, 0, -1}, 4},
      {"sphere head on", {10, 0, -5}, {0, 0, 1}, {10, 0, -1.5f}, {0, 0, -1}, 3.5f},
      {"sphere slanted", {10 - 5 * s, 5 * s, 0}, {s, -s, 0}, {10 - 1.5f * s, 1.5f * s, 0}, {-s, s, 0}, 3.5f},
      {"capsule side", {-10.5f, 6, 0}, {0, -1, 0}, {-10.5f, 2.5f, 0}, {0, 1, 0}, 3.5f},
      {"capsule cap", {-15, 2, 0}, {1, 0, 0}, {-11.5f, 2, 0}, {-1, 0, 0}, 3.5f},
      {"capsule cap slanted", {-11 - 3 * s, 2 + 3 * s, 0}, {s, -s, 0}, {-11 - 0.5f * s, 2 + 0.5f * s, 0}, {-s, s, 0}, 2.5f},
  };
  for (const ExactCase& c : cases) {
    SCOPED_TRACE(c.name);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(c.origin, c.direction, hit, 50));
    EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
    EXPECT_NEAR(Vector3::Distance(hit.point, c.point), 0.0f, 1e-4f);
    EXPECT_NEAR(Vector3::Distance(hit.normal, c.normal), 0.0f, 1e-4f);
    // Without a body the hit reports the collider's own transform. With one it reports the body's,
    // as HitsOnAPartOfABodyReportTheBody checks.
    EXPECT_EQ(hit.transform, hit.collider->transform());
    EXPECT_EQ(hit.rigidbody, nullptr);
  }
}

// The distance is how far the sphere's centre travels before touching, not how far the touched
// point is from the origin.
struct SweepCase {
  const char* name;
  Vector3 origin, direction;
  float distance;
  Vector3 point, normal;
};

TEST_F(QueryTest, SphereCastTouchesFacesEdgesAndRoundShapes) {
  Box("Box", {0, 0, 0}, {2, 2, 2});
  Sphere("Sphere", {10, 0, 0}, 1);
  const float r = 0.5f;
  const float s = 0.70710678f;
  // For the edge, sqrt(0.25 - 0.09) = 0.4, so the centre stops at z = -1.4 after 3.6. From the
  // edge to that centre is (0.3, 0, -0.4), which divided by the radius gives the normal. The
  // corner sweep starts 3 away on a diagonal and stops at 2.5.
  const SweepCase cases[] = {
      {"face", {0, 0, -5}, {0, 0, 1}, 5 - 1 - r, {0, 0, -1}, {0, 0, -1}},
      {"face off centre", {0.9f, 0.9f, -5}, {0, 0, 1}, 5 - 1 - r, {0.9f, 0.9f, -1}, {0, 0, -1}},
      // Passing the edge at x = 1, z = -1, 0.3 beyond it: touches the edge itself.
      {"edge", {1.3f, 0, -5}, {0, 0, 1}, 4 - std::sqrt(r * r - 0.3f * 0.3f), {1, 0, -1}, {0.6f, 0, -0.8f}},
      {"corner", {1 + 3 * s, 1, -1 - 3 * s}, {-s, 0, s}, 3 - r, {1, 1, -1}, {s, 0, -s}},
      {"sphere", {10, 0, -5}, {0, 0, 1}, 5 - 1 - r, {10, 0, -1}, {0, 0, -1}},
  };
  for (const SweepCase& c : cases) {
    SCOPED_TRACE(c.name);
    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast(c.origin, r, c.direction, hit, 50));
    EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
    EXPECT_NEAR(Vector3::Distance(hit.point, c.point), 0.0f, 1e-4f);
    EXPECT_NEAR(Vector3::Distance(hit.normal, c.normal), 0.0f, 1e-4f);
  }
  RaycastHit miss;
  // The path runs 0.6 beside the box, more than the radius of 0.5.
  EXPECT_FALSE(Physics::SphereCast(Vector3{1.6f, 0, -5}, r, Vector3::forward(), miss, 50));
}

TEST_F(QueryTest, QueriesStartingInsideAColliderPassIt) {
  Box("Room", {0, 0, 0}, {2, 2, 2});
  Box("Far", {0, 0, 6}, {2, 2, 2});
  RaycastHit hit;
  // The ray must report neither a hit at distance zero nor the inner side of the room's wall.
  ASSERT_TRUE(Physics::Raycast(Vector3{0, 0, 0}, Vector3::forward(), hit, 50));
  EXPECT_EQ(NameOf(hit), "Far");
  // A sphere touching the room where it starts passes it too.
  ASSERT_TRUE(Physics::SphereCast(Vector3{0, 0, 1.2f}, 0.5f, Vector3::forward(), hit, 50));
  EXPECT_EQ(NameOf(hit), "Far");
}

TEST_F(QueryTest, DisabledAndDestroyedCollidersAreNotHit) {
  auto* wall = Box("Wall", {0, 0, 5}, {4, 4, 1});
  auto* back = Box("Back", {0, 0, 10}, {4, 4, 1});
  RaycastHit hit;
  // No frame runs after this or the other switches below, so enabling, disabling and deactivating
  // must take effect at once.
  wall->SetEnabled(false);
  ASSERT_TRUE(Physics::Raycast(Vector3{0, 0, 0}, Vector3::forward(), hit));
  EXPECT_EQ(NameOf(hit), "Back");
  EXPECT_FALSE(Physics::CheckSphere({0, 0, 5}, 0.1f));
  wall->SetEnabled(true);
  ASSERT_TRUE(Physics::Raycast(Vector3{0, 0, 0}, Vector3::forward(), hit));
  EXPECT_EQ(NameOf(hit), "Wall");
  wall->gameObject()->SetActive(false);
  ASSERT_TRUE(Physics::Raycast(Vector3{0, 0, 0}, Vector3::forward(), hit));
  EXPECT_EQ(NameOf(hit), "Back");
  Destroy(back->gameObject());
  // Destroy is given a frame to take effect. The wall is still inactive, so nothing is left to
  // hit.
  Frames(1);
  EXPECT_FALSE(Physics::Raycast(Vector3{0, 0, 0}, Vector3::forward(), hit));
}

TEST_F(QueryTest, OverlapSphereFindsWhatItTouchesInCreationOrder) {
  auto* a = Box("A", {0, 0, 0}, {1, 1, 1});
  auto* b = Sphere("B", {1.4f, 0, 0}, 0.5f, kEnemy);
  auto* c = Box("C", {-1.4f, 0, 0}, {1, 1, 1});
  c->SetIsTrigger(true);
  Box("Far", {5, 0, 0}, {1, 1, 1});
  // A holds the centre of the sphere, and B and C both begin 0.9 away. Far begins at 4.5.
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1.0f), (std::vector<Collider*>{a, b, c}));
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1.0f, Layers::kAll, QueryTriggerInteraction::Ignore),
            (std::vector<Collider*>{a, b}));
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1.0f, 1u << kEnemy), (std::vector<Collider*>{b}));
  EXPECT_FALSE(Physics::CheckSphere({0, 0, 0}, 0.85f, 1u << kEnemy));  // B's surface is 0.9 away
  EXPECT_TRUE(Physics::CheckSphere({0, 0, 0}, 0.95f, 1u << kEnemy));
  std::array<Collider*, 2> buffer{};
  // Three colliders touch the sphere, and the full buffer keeps the first two made.
  EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 1.0f, buffer), 2);
  EXPECT_EQ(buffer[0], a);
  EXPECT_EQ(buffer[1], b);
  EXPECT_FALSE(Physics::CheckSphere({0, 3, 0}, 1.0f));
  // The top of A is at 0.5, so 1.4 - 0.5 = 0.9 is within reach, while from y = 3 it is 2.5 away.
  EXPECT_TRUE(Physics::CheckSphere({0, 1.4f, 0}, 1.0f));
}

TEST_F(QueryTest, OverlapSphereReachesMovingPartsAndNothingBeyondTheSphere) {
  // Static shapes and the parts of a kinematic body (kept apart by the
  // broadphase) in the corners of the sphere's bounding cube and just inside it.
  Box("FaceIn", {0.85f, 0, 0}, {0.2f, 0.2f, 0.2f});        // 0.75 away
  Box("FrontIn", {0, 0, 1.05f}, {0.2f, 0.2f, 0.2f});       // 0.95 away
  Box("FrontOut", {0, 0, 1.15f}, {0.2f, 0.2f, 0.2f});      // 1.05 away
  Box("CornerOut", {0.8f, 0.8f, 0.8f}, {0.2f, 0.2f, 0.2f});  // 1.21 away
  GameObject* root = Object("Body", {0, 0, 0});
  root->AddComponent<Rigidbody>()->SetIsKinematic(true);
  // The distance to each part is that of its centre less 0.1: about 0.94 for PartIn, 0.96 for
  // PartLowIn and 1.11 for PartOut.
  const struct {
    const char* name;
    Vector3 position;
  } parts[] = {{"PartIn", {0.6f, 0.6f, 0.6f}}, {"PartLowIn", {-0.75f, -0.75f, 0}}, {"PartOut", {0.7f, 0.7f, 0.7f}}};
  for (const auto& part : parts)
    Object(part.name, part.position, 0, root->transform())->AddComponent<SphereCollider>()->SetRadius(0.1f);
  // Sorted by name, because this test is about which colliders are found and not their order.
  auto names = [](Vector3 centre) {
    std::vector<std::string> out;
    for (Collider* c : Physics::OverlapSphere(centre, 1.0f)) out.push_back(c->gameObject()->name());
    std::sort(out.begin(), out.end());
    return out;
  };
  EXPECT_EQ(names({0, 0, 0}), (std::vector<std::string>{"FaceIn", "FrontIn", "PartIn", "PartLowIn"}));
  // The body moves off; its parts are looked for where they are now.
  root->transform()->SetPosition({0, 0, 20});
  Frames(2);
  EXPECT_EQ(names({0, 0, 0}), (std::vector<std::string>{"FaceIn", "FrontIn"}));
  // The sphere is centred on PartIn's new place. PartOut is about 0.17 from there, and PartLowIn
  // about 2.0, so it is left out.
  EXPECT_EQ(names({0.6f, 0.6f, 20.6f}), (std::vector<std::string>{"PartIn", "PartOut"}));
}

TEST_F(QueryTest, HitsOnAPartOfABodyReportTheBody) {
  GameObject* root = Object("Enemy", {0, 0, 10}, kEnemy);
  auto* body = root->AddComponent<Rigidbody>();
  body->SetIsKinematic(true);
  GameObject* head = Object("Head", {0, 1.7f, 10}, kEnemy, root->transform());
  head->AddComponent<SphereCollider>()->SetRadius(0.2f);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vector3{0, 1.7f, 0}, Vector3::forward(), hit, 50));
  EXPECT_EQ(NameOf(hit), "Head");
  EXPECT_EQ(hit.rigidbody, body);
  // The collider tells which part was hit, while the transform and the body lead to the object
  // that owns it.
  EXPECT_EQ(hit.transform, root->transform());
  EXPECT_NEAR(hit.distance, 9.8f, 1e-4f);
  // The body moves by code; the step takes the new pose.
  root->transform()->SetPosition({3, 0, 10});
  Frames(2);
  // The old place must be empty as well, since a stale copy of the shape would still be hit there.
  EXPECT_FALSE(Physics::Raycast(Vector3{0, 1.7f, 0}, Vector3::forward(), hit, 50));
  EXPECT_TRUE(Physics::Raycast(Vector3{3, 1.7f, 0}, Vector3::forward(), hit, 50));
  // So does a part of it that an animation moves.
  head->transform()->SetLocalPosition({0, 1.2f, 0});
  Frames(2);
  // The head now covers y = 1.0 to 1.4, so a ray at 1.7 passes above it.
  EXPECT_FALSE(Physics::Raycast(Vector3{3, 1.7f, 0}, Vector3::forward(), hit, 50));
  ASSERT_TRUE(Physics::Raycast(Vector3{3, 1.2f, 0}, Vector3::forward(), hit, 50));
  EXPECT_EQ(NameOf(hit), "Head");
}

TEST_F(QueryTest, QueriesSeeWhereDynamicBodiesAreAfterTheStep) {
  auto* ball = Sphere("Ball", {0, 5, 0}, 0.5f);
  ball->gameObject()->AddComponent<Rigidbody>();
  Seconds(0.5f);
  // Read back instead of computed, so the check is that queries and the transform agree, whatever
  // the exact fall.
  float y = ball->transform()->position().y;
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vector3{0, 10, 0}, Vector3::down(), hit));
  EXPECT_NEAR(hit.point.y, y + 0.5f, 1e-4f);
}

TEST_F(QueryTest, ShapesFollowTheObjectsScale) {
  GameObject* parent = Object("Parent", {0, 0, 0});
  parent->transform()->SetLocalScale({2, 2, 2});
  GameObject* child = Object("Child", {0, 0, 0}, 0, parent->transform());
  // The scales multiply to (2, 6, 2), so the box, left at its default size, reaches 1, 3 and 1
  // from its centre.
  child->transform()->SetLocalScale({1, 3, 1});
  auto* box = child->AddComponent<BoxCollider>();
  box->SetCenter({0, 0.5f, 0});  // 0.5 * 6 = 3 up in the world
  Bounds b = box->bounds();
  EXPECT_NEAR(Vector3::Distance(b.center, {0, 3, 0}), 0.0f, 1e-5f);
  EXPECT_NEAR(Vector3::Distance(b.extents, {1, 3, 1}), 0.0f, 1e-5f);
  // A point outside is moved to the nearest face, while the point inside in the next check comes
  // back unchanged.
  EXPECT_NEAR(Vector3::Distance(box->ClosestPoint({5, 3, 0}), {1, 3, 0}), 0.0f, 1e-5f);
  EXPECT_NEAR(Vector3::Distance(Physics::ClosestPoint({0.5f, 1, 0}, box), {0.5f, 1, 0}), 0.0f, 1e-6f);
  // Scaled after it entered the world: the next step rebuilds it.
  parent->transform()->SetLocalScale({1, 1, 1});
  // Only the parent was changed, so the rebuild must notice a scale that comes from higher up: 3 /
  // 2 = 1.5.
  Frames(2);
  EXPECT_NEAR(box->bounds().extents.y, 1.5f, 1e-5f);
}

TEST_F(QueryTest, MeshColliderIsTheHullOfItsVertices) {
  std::vector<Vector3> cube;
  for (float x : {-1.0f, 1.0f})
    for (float y : {-1.0f, 1.0f})
      for (float z : {-1.0f, 1.0f}) cube.push_back({x, y, z});
  auto* mesh = Object("Rock", {0, 0, 5})->AddComponent<MeshCollider>();
  // Just the eight corners are given, with no triangles, so the faces hit below can come only from
  // the hull.
  mesh->SetVertices(cube);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vector3{0.2f, 0.3f, 0}, Vector3::forward(), hit));
  // The near face is at 5 - 1 = 4. The distance tolerances here are wider than those for boxes and
  // spheres.
  EXPECT_NEAR(hit.distance, 4.0f, 0.01f);
  EXPECT_NEAR(Vector3::Distance(hit.normal, {0, 0, -1}), 0.0f, 1e-3f);
  ASSERT_TRUE(Physics::SphereCast(Vector3{0, 0, 0}, 0.5f, Vector3::forward(), hit));
  EXPECT_NEAR(hit.distance, 3.5f, 0.01f);
  EXPECT_NEAR(Vector3::Distance(mesh->ClosestPoint({3, 0, 5}), {1, 0, 5}), 0.0f, 0.01f);
  // The centre is 0.5 in front of the near face, so a radius of 0.6 touches it and 0.4 does not.
  EXPECT_TRUE(Physics::CheckSphere({0, 0, 3.5f}, 0.6f));
  EXPECT_FALSE(Physics::CheckSphere({0, 0, 3.5f}, 0.4f));
}

TEST_F(QueryTest, MeshColliderWithTooFewVerticesStaysOut) {
  auto* mesh = Object("Broken", {0, 0, 5})->AddComponent<MeshCollider>();
  // Two points enclose no volume, so there is no hull. The collider must then be missed by rays
  // and report empty bounds.
  mesh->SetVertices({{0, 0, 0}, {1, 0, 0}});
  EXPECT_FALSE(Physics::Raycast(Vector3{0, 0, 0}, Vector3::forward()));
  EXPECT_EQ(mesh->bounds().extents, Vector3::zero());
}

}  // namespace
}  // namespace PhysicsTests
