/*
 * Checks which objects hear about triggers and collisions, and when contacts are filtered out.
 * Each test builds a small scene with the fixture's helpers, puts ContactLog components on the
 * objects of interest, runs a set stretch of simulated time and compares the logs. Comparing a
 * whole event list also proves that nothing else was heard, while Count looks at one kind of event
 * where others may be present.
 */
#include "tests/platform/physics/physics_fixture.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace PhysicsTests {
namespace {

class ContactTest : public PhysicsTest {
 protected:
  // Matches the whole "Event:Name" line. Stay callbacks are not in the list; ContactLog counts
  // them separately.
  static int Count(const ContactLog* log, const std::string& event) {
    return int(std::count(log->events.begin(), log->events.end(), event));
  }
};

TEST_F(ContactTest, TriggerContactReachesBothObjectsOnceOnEnterAndOnceOnExit) {
  auto* gate = Box("Gate", {0, 0, 0}, {2, 2, 0.5f});
  gate->SetIsTrigger(true);
  auto* gateLog = gate->gameObject()->AddComponent<ContactLog>();
  auto* ball = Sphere("Ball", {0, 0, -3}, 0.3f);
  auto* body = ball->gameObject()->AddComponent<Rigidbody>();
  body->SetUseGravity(false);
  // The ball touches the gate when its centre reaches z = -0.55, after about 0.82 s, and leaves at
  // 0.55. After 2.5 s it has gone 7.5 m and is at about z = 4.5.
  body->SetVelocity({0, 0, 3});
  auto* ballLog = ball->gameObject()->AddComponent<ContactLog>();
  Seconds(2.5f);
  EXPECT_GT(ball->transform()->position().z, 3.0f);  // passed straight through
  EXPECT_EQ(gateLog->events, (std::vector<std::string>{"TriggerEnter:Ball", "TriggerExit:Ball"}));
  EXPECT_EQ(ballLog->events, (std::vector<std::string>{"TriggerEnter:Gate", "TriggerExit:Gate"}));
  // Overlapping for (0.5 + 0.6) / 3 s, about 18 steps.
  EXPECT_NEAR(gateLog->stays, 18, 2);
  // Stays count physics steps, not frames: the same overlap lasts 22 frames at 60 a second,
  // outside the 16 to 20 allowed above.
  EXPECT_EQ(gateLog->stays, ballLog->stays);
}

enum class Side { Static, Kinematic, Dynamic };

struct TriggerRuleCase {
  const char* name;
  Side trigger, other;
  bool events;
};

TEST_F(ContactTest, TriggerEventsNeedABodyOnOneSide) {
  const TriggerRuleCase cases[] = {
      {"static trigger, static collider", Side::Static, Side::Static, false},
      {"static trigger, kinematic body", Side::Static, Side::Kinematic, true},
      {"static trigger, dynamic body", Side::Static, Side::Dynamic, true},
      {"kinematic trigger, static collider", Side::Kinematic, Side::Static, true},
      {"dynamic trigger, static collider", Side::Dynamic, Side::Static, true},
      {"kinematic trigger, kinematic body", Side::Kinematic, Side::Kinematic, true},
  };
  // Static means having no Rigidbody at all. Gravity is off so that a dynamic body stays inside
  // the other box.
  auto make = [](Collider* c, Side side) {
    if (side == Side::Static) return;
    auto* body = c->gameObject()->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    body->SetIsKinematic(side == Side::Kinematic);
  };
  for (const TriggerRuleCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases reuse names and places, so the last pair must be gone before the next is built.
    // Physics is not installed again here, so the test relies on it surviving the reset.
    World::Get().Reset();
    auto* zone = Box("Zone", {0, 0, 0}, {2, 2, 2});
    zone->SetIsTrigger(true);
    make(zone, c.trigger);
    auto* zoneLog = zone->gameObject()->AddComponent<ContactLog>();
    // The crate spans x = 0 to 1 inside the zone's -1 to 1, so the overlap exists from the start
    // and needs no movement.
    auto* crate = Box("Crate", {0.5f, 0, 0}, {1, 1, 1});
    make(crate, c.other);
    auto* crateLog = crate->gameObject()->AddComponent<ContactLog>();
    Frames(3);
    EXPECT_EQ(Count(zoneLog, "TriggerEnter:Crate"), c.events ? 1 : 0);
    EXPECT_EQ(Count(crateLog, "TriggerEnter:Zone"), c.events ? 1 : 0);
  }
}

TEST_F(ContactTest, CollisionReachesBothSidesWithContactsAndImpactSpeed) {
  auto* floor = Floor();
  auto* floorLog = floor->gameObject()->AddComponent<ContactLog>();
  auto* ball = Sphere("Ball", {0, 2, 0}, 0.5f);
  auto* body = ball->gameObject()->AddComponent<Rigidbody>();
  auto* ballLog = ball->gameObject()->AddComponent<ContactLog>();
  // The fall takes about 0.55 s. The rest lets the ball settle, and the single event expected
  // below means it neither bounces off nor loses contact.
  Seconds(1.5f);
  EXPECT_EQ(ballLog->events, (std::vector<std::string>{"CollisionEnter:Floor"}));
  EXPECT_EQ(floorLog->events, (std::vector<std::string>{"CollisionEnter:Ball"}));
  // Fell 1.5 m: about sqrt(2 g h) = 5.4 m/s when it met the floor.
  const Collision& hit = ballLog->lastEnter;
  // A Collision describes the other side, and the floor has no body.
  EXPECT_EQ(hit.rigidbody, nullptr);
  EXPECT_EQ(hit.gameObject, floor->gameObject());
  // The sign is the other side's velocity minus the receiver's: 0 - (-5.4) is positive for the
  // ball, and the floor sees the opposite.
  EXPECT_NEAR(hit.relativeVelocity.y, std::sqrt(2 * 9.81f * 1.5f), 0.25f);
  EXPECT_NEAR(floorLog->lastEnter.relativeVelocity.y, -hit.relativeVelocity.y, 1e-5f);
  EXPECT_EQ(floorLog->lastEnter.rigidbody, body);
  ASSERT_FALSE(hit.contacts.empty());
  for (const ContactPoint& p : hit.contacts) {
    // Normals point towards the object that receives the event, so up for the ball and down for
    // the floor.
    EXPECT_NEAR(Vector3::Distance(p.normal, Vector3::up()), 0.0f, 1e-3f);
    EXPECT_NEAR(p.point.y, 0.0f, 0.1f);  // it sinks in a little in the step it lands
    EXPECT_EQ(p.thisCollider, ball);
    EXPECT_EQ(p.otherCollider, floor);
  }
  EXPECT_NEAR(Vector3::Distance(floorLog->lastEnter.contacts[0].normal, Vector3::down()), 0.0f, 1e-3f);
  ball->transform()->SetPosition({0, 3, 0});
  Frames(3);
  EXPECT_EQ(Count(ballLog, "CollisionExit:Floor"), 1);
  EXPECT_EQ(Count(floorLog, "CollisionExit:Ball"), 1);
}

TEST_F(ContactTest, ContactsOfAChildColliderReachTheBodysObjectToo) {
  Floor();
  GameObject* root = Object("Enemy", {0, 3, 0});
  // The body's object has no collider of its own, so whatever its log hears comes from the
  // children.
  root->AddComponent<Rigidbody>();
  auto* rootLog = root->AddComponent<ContactLog>();
  GameObject* feet = Object("Feet", {0, 2.5f, 0}, 0, root->transform());
  feet->AddComponent<BoxCollider>();
  auto* feetLog = feet->AddComponent<ContactLog>();
  GameObject* sense = Object("Sense", {0, 2.3f, 0}, 0, root->transform());
  sense->AddComponent<SphereCollider>()->SetIsTrigger(true);
  Seconds(2);
  EXPECT_EQ(Count(feetLog, "CollisionEnter:Floor"), 1);
  EXPECT_EQ(Count(rootLog, "CollisionEnter:Floor"), 1);
  // The trigger rides on the body and meets the floor as it lands.
  EXPECT_EQ(Count(rootLog, "TriggerEnter:Floor"), 1);
  // The trigger sits on Sense, a sibling of Feet. Events go to the collider's own object and the
  // body's object, not to other children.
  EXPECT_EQ(Count(feetLog, "TriggerEnter:Floor"), 0);
  EXPECT_NEAR(feet->transform()->position().y, 0.5f, 0.02f);
}

TEST_F(ContactTest, IgnoredLayersPassThroughEachOther) {
  Floor(kGround);
  Physics::IgnoreLayerCollision(kEnemy, kGround);
  // The layers are asked for in the opposite order to show that the setting is symmetric.
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(kGround, kEnemy));
  auto* ghost = Sphere("Ghost", {0, 1, 0}, 0.5f, kEnemy);
  ghost->gameObject()->AddComponent<Rigidbody>();
  auto* ghostLog = ghost->gameObject()->AddComponent<ContactLog>();
  // The ball is the control: its layer still collides, so the floor itself is solid.
  auto* ball = Sphere("Ball", {3, 1, 0}, 0.5f, kPlayer);
  ball->gameObject()->AddComponent<Rigidbody>();
  Seconds(1.5f);
  EXPECT_LT(ghost->transform()->position().y, -2.0f);
  EXPECT_TRUE(ghostLog->events.empty());
  EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.02f);
}

TEST_F(ContactTest, ALayerChangeWhileTouchingTakesEffect) {
  Floor(kGround);
  auto* crate = Box("Crate", {0, 0.5f, 0}, {1, 1, 1}, kEnemy);
  crate->gameObject()->AddComponent<Rigidbody>();
  Seconds(0.5f);
  // The crate is still on kEnemy here, so this alone changes nothing for it. Only the layer change
  // below can end a contact that already exists.
  Physics::IgnoreLayerCollision(kRagdoll, kGround);
  crate->gameObject()->SetLayer(kRagdoll);
  Seconds(1);
  EXPECT_LT(crate->transform()->position().y, -1.0f);
}

TEST_F(ContactTest, BodyThatDetectsNoCollisionsFallsThroughButIsStillSeen) {
  auto* floor = Floor();
  auto* floorLog = floor->gameObject()->AddComponent<ContactLog>();
  auto* ball = Sphere("Ball", {0, 1, 0}, 0.5f);
  auto* body = ball->gameObject()->AddComponent<Rigidbody>();
  body->SetDetectCollisions(false);
  Seconds(1);
  // One second of free fall from y = 1 ends near -3.9.
  EXPECT_LT(ball->transform()->position().y, -2.0f);
  EXPECT_TRUE(floorLog->events.empty());
  RaycastHit hit;
  // Turning off detection stops contacts but not queries, so a ray from 5 m behind must still hit
  // the ball.
  ASSERT_TRUE(Physics::Raycast(ball->transform()->position() + Vector3{0, 0, -5}, Vector3::forward(), hit, 10));
  EXPECT_EQ(hit.collider, ball);
  body->SetDetectCollisions(true);
  ball->transform()->SetPosition({0, 1, 0});
  // The ball has reached nearly 10 m/s by now, and moving the transform does not clear that.
  body->SetVelocity(Vector3::zero());
  Seconds(1.5f);
  EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.02f);
  EXPECT_EQ(floorLog->events, (std::vector<std::string>{"CollisionEnter:Ball"}));
}

TEST_F(ContactTest, DisabledColliderEndsItsContactsWithoutEvents) {
  auto* zone = Box("Zone", {0, 0, 0}, {2, 2, 2});
  zone->SetIsTrigger(true);
  auto* zoneLog = zone->gameObject()->AddComponent<ContactLog>();
  auto* crate = Box("Crate", {0, 0, 0}, {1, 1, 1});
  crate->gameObject()->AddComponent<Rigidbody>()->SetIsKinematic(true);
  Frames(2);
  crate->SetEnabled(false);
  Frames(2);
  // No TriggerExit may follow the disabling. Enabling the collider again starts a new contact,
  // which brings the second enter.
  EXPECT_EQ(zoneLog->events, (std::vector<std::string>{"TriggerEnter:Crate"}));
  crate->SetEnabled(true);
  Frames(2);
  EXPECT_EQ(Count(zoneLog, "TriggerEnter:Crate"), 2);
}

}  // namespace
}  // namespace PhysicsTests
