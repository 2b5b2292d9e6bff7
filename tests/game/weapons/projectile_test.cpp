// Projectiles of the game's content in a world built in code: what the two
// sweeps of a physics step hit, how a projectile flies and sticks, and what
// it does to the props it hits.
#include "core/pools/pools_manager.h"
#include "game/enemies/enemy_base.h"
#include "game/enemies/enemy_ragdoll_component.h"
#include "game/weapons/arrow_ammo.h"
#include "game/weapons/shot_targets.h"
#include "game/weapons/thrown_ammo.h"
#include "hosts/app.h"
#include "platform/engine/content.h"
#include "platform/engine/layers.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/render/particle_system.h"
#include "tests/game/levels/level_fixture.h"
#include "tests/game/weapons/ragdoll_enemy.h"

#include <cmath>
#include <string>
#include <vector>

namespace WeaponTests {
namespace {

using Engine::Vector3;

// A prop that writes down what projectiles do to it.
class ShotProp : public Engine::Behaviour, public Tarnwick::IInteract, public Tarnwick::IDamageableCar,
                 public Tarnwick::IDestructible {
  // Stands in for a car, an interactive object and a breakable crate at once. Each override just
  // counts or records its call, so a test can check which interface a hit reached and that the
  // others stayed untouched.
  TW_REFLECT(ShotProp, Engine::Behaviour)
 public:
  void Interact(Vector3 hitPosition) override { interactedAt.push_back(hitPosition); }
  void Kill(bool isKilledByPlayer) override { ++kills; }
  void Damage() override { ++damages; }
  void Destruct() override { ++destructs; }

  // Holds one entry per interaction, so its size is the number of interactions and each entry
  // tells where the projectile struck.
  std::vector<Vector3> interactedAt;
  int kills = 0, damages = 0, destructs = 0;
};

// Builds each scene from code: Enemy and Slab place the targets, Take hands out a projectile from
// a new pool, and Step or RunUntil lets it fly. Targets sit around the z axis because Take faces
// the projectile along +z. A test that loops over cases calls Fresh before building each one, or
// the targets of earlier cases would still stand in the path.
class ProjectileTest : public LevelTests::LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    App::RegisterTypes();
    // The content root has to be set before the physics settings and the prefabs are loaded from
    // it.
    Engine::Content::SetRoot(TW_CONTENT);
    Engine::InstallPhysics();
    Engine::ContentErrors physics;
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no sweep runs on physics
    // settings that failed to load.
    ASSERT_TRUE(Engine::LoadPhysicsSettings(physics)) << physics.Joined();
  }
  void TearDown() override {
    LevelTest::TearDown();
    Engine::Content::ClearCache();
    // Layers are global to the process, so they go back to their defaults here and the next
    // fixture does not inherit this one's.
    Engine::Layers::ResetDefaults();
  }

  // An empty world for the next case; prefabs live in the world, so they load again.
  void Fresh() {
    // Emptying the world leaves `pool` with the address from the previous case. Call Take before
    // using `pool` again.
    Engine::World::Get().Reset();
    Engine::Content::ClearCache();
    hits = 0;
  }

  static int Layer(const char* name) { return Engine::Layers::NameToLayer(name); }

  // A projectile of the content from its own pool, reset, at `position` facing +z.
  template <class T>
  T* Take(const std::string& prefab, Vector3 position = {}) {
    Engine::ContentErrors loadErrors;
    auto* original = Engine::Content::Load<Engine::GameObject>(prefab, loadErrors);
    // ASSERT macros need a function returning void, so a failed load is reported with EXPECT and
    // answered with null. Callers therefore assert on the result before they use it.
    EXPECT_TRUE(original) << loadErrors.Joined();
    if (!original) return nullptr;
    pool = Core::Pool::Create(original, 0, "Test_Pool", nullptr, Core::PoolType::Default);
    // The projectile is reset while it is being taken, and placed and subscribed to afterwards.
    // The order matters for OnHitted: a projectile that is taken again and reset has no
    // subscribers left, so a handler added earlier could be lost.
    T* ammo = pool->Get<T>([](T* taken) { taken->ResetAmmo(); });
    ammo->transform()->SetPosition(position);
    ammo->transform()->SetRotation(Engine::Quaternion::identity());
    ammo->OnHitted += [this](Tarnwick::KillEffect) { ++hits; };
    return ammo;
  }

  // A standing enemy whose model has one limb: a kinematic sphere on the ragdoll layer.
  RagdollEnemy* Enemy(Vector3 limbCenter, float radius = 0.15f) {
    // The root stands one unit below the requested point and the limb one unit above the root, so
    // the limb's centre lands exactly on `limbCenter`. For {0.55, 0, 3} the root is at {0.55, -1,
    // 3}.
    Engine::GameObject* root = Child("Enemy", nullptr, limbCenter - Vector3{0, 1, 0});
    auto* enemy = root->AddComponent<RagdollEnemy>();
    Engine::GameObject* model = Child("Model", root->transform());
    model->AddComponent<Tarnwick::EnemyBase>();
    Engine::GameObject* limb = Child("Limb", model->transform(), {0, 1, 0});
    limb->SetTag("EnemyRagdoll");
    limb->SetLayer(Layer("EnemyRagdoll"));
    auto* body = limb->AddComponent<Engine::Rigidbody>();
    // Kinematic, so gravity does not pull the limb away from the spot the case computed.
    body->SetIsKinematic(true);
    limb->AddComponent<Engine::SphereCollider>()->SetRadius(radius);
    limb->AddComponent<Tarnwick::EnemyRagdollComponent>();
    // The enemy's bone list and head are filled by hand, since this model is built in code. Tests
    // compare the projectile's parent with Head to see that it stuck in this limb.
    enemy->Bones.emplace_back(body);
    enemy->Head = limb->transform();
    return enemy;
  }

  // A thin slab across the path at `z`, static, or a trigger when asked.
  Engine::BoxCollider* Slab(float z, const char* layer, bool isTrigger = false) {
    Engine::GameObject* go = Child(isTrigger ? "Trigger" : "Wall", nullptr, {0, 0, z});
    go->SetLayer(Layer(layer));
    auto* box = go->AddComponent<Engine::BoxCollider>();
    // The slab reaches 2 units to each side of the axis, and its near face lies 0.025 before `z`.
    // It gets no rigidbody, which is what makes it a static shape.
    box->SetSize({4, 4, 0.05f});
    box->SetIsTrigger(isTrigger);
    return box;
  }

  // One physics step in which the projectile covers `distance` along its forward axis.
  void Step(Tarnwick::Ammo* ammo, float distance) {
    // The projectile is moved by hand, so one physics step has to sweep the whole distance. That
    // puts several targets inside the same sweep, which normal flight speed might spread over many
    // steps.
    ammo->transform()->SetPosition(ammo->transform()->position() + ammo->transform()->forward() * distance);
    Frames(2);  // the first frame of 1/60 s may end before a 1/50 s step is due
  }

  // Runs frames until `done`, for at most five seconds.
  static bool RunUntil(const std::function<bool()>& done) {
    // The condition is tested before each frame and once more at the end, so one that already
    // holds costs no frame and one met in the 300th frame still counts. It may run again after it
    // has turned true, so it should not depend on being called a fixed number of times.
    for (int i = 0; i < 300 && !done(); ++i) Frames(1);
    return done();
  }

  // Overrides the prefab's own values, so a case's geometry does not depend on how the content is
  // tuned. A speed of 0 leaves all movement to Step.
  void SetRadii(Tarnwick::Ammo* ammo, float killing, float collider, float speed) {
    Write(ammo, {{"_hitRadiusKilling", killing}, {"_hitRadiusCollider", collider}, {"_speed", speed}});
  }
  // Sets the named fields from JSON. Fields that are not named keep their values, which lets a
  // case change the obstacle mask after SetRadii.
  void Write(Tarnwick::Ammo* ammo, const nlohmann::json& fields) { LevelTests::FieldWriter({}).Write(*ammo, fields); }

  Core::Pool* pool = nullptr;
  // Landings reported through OnHitted by projectiles from Take; Fresh sets it back to zero for
  // the next case.
  int hits = 0;
};

// --- the sweeps ---------------------------------------------------------------------

enum class Struck { Nothing, Limb, Wall };

// One arrangement around an arrow that goes from z = -1 to z = 6 in a single step. A sweep reaches
// the limb when its radius exceeds `limbGap`: with a gap of 0.4, a kill radius of 0.5 touches the
// limb, while 0.3 and the collider radius of 0.15 pass it by.
struct SweepCase {
  const char* name;
  float killRadius, colliderRadius;
  float limbGap;              // from the path's axis to the limb's surface, metres
  float wallZ;                // 0: no wall; the limb's front is at z = 2.85
  bool trigger;               // a trigger on the kill layers at z = 2.5
  const char* obstacleLayer;  // null: the arrow's own obstacle layers
  Struck struck;
};

// The second and fourth rows differ from the first in one respect each, the kill radius or an
// added wall, so a failure points at one rule. In the fourth, the wall at 4.5 lies behind the limb
// and still wins, because the narrow sweep misses the limb. In the fifth the limb is on the axis,
// so the narrow sweep meets it at 2.85, well before the wall.
const SweepCase kSweeps[] = {
    {"a limb beside the path dies to the wide kill radius", 0.5f, 0.15f, 0.4f, 0, false, nullptr, Struck::Limb},
    {"a limb beside the path lives through a narrower kill radius", 0.3f, 0.15f, 0.4f, 0, false, nullptr,
     Struck::Nothing},
    {"a thin wall before the enemy in the same step shields it", 0.5f, 0.15f, 0, 2.7f, false, nullptr, Struck::Wall},
    {"an obstacle anywhere in the step wins over a limb only the kill radius reaches", 0.5f, 0.15f, 0.4f, 4.5f, false,
     nullptr, Struck::Wall},
    {"a limb on the narrow path is hit before the wall behind it", 0.5f, 0.15f, 0, 4.5f, false, nullptr, Struck::Limb},
    {"with equal radii the kill sweep's limb is taken without the obstacle check", 0.15f, 0.15f, 0.1f, 4.5f, false,
     "Obstacle", Struck::Limb},
    {"a trigger on the kill layers before the enemy stops nothing", 0.5f, 0.15f, 0, 0, true, nullptr, Struck::Limb},
    {"a trigger on the kill layers alone lets the projectile fly on", 0.5f, 0.15f, 5, 0, true, nullptr,
     Struck::Nothing},
};

TEST_F(ProjectileTest, OneStepsSweepsDecideWhatIsHit) {
  for (const SweepCase& c : kSweeps) {
    SCOPED_TRACE(c.name);
    Fresh();
    // The limb's radius of 0.15 is added to the gap, so the gap is measured to the surface: a gap
    // of 0.4 puts the centre at x = 0.55.
    RagdollEnemy* enemy = Enemy({c.limbGap + 0.15f, 0, 3});
    Engine::BoxCollider* wall = c.wallZ > 0 ? Slab(c.wallZ, "Obstacle") : nullptr;
    if (c.trigger) Slab(2.5f, "EnemyRagdoll", true);
    auto* arrow = Take<Tarnwick::ArrowAmmo>("prefabs/weapons/Arrow", {0, 0, -1});
    ASSERT_TRUE(arrow);
    SetRadii(arrow, c.killRadius, c.colliderRadius, 0);
    if (c.obstacleLayer) Write(arrow, {{"_obstacleMask", {c.obstacleLayer}}});
    arrow->Shoot();
    // Seven units from z = -1 end at z = 6, beyond the farthest wall at 4.5, so every obstacle of
    // the case falls within this one step.
    Step(arrow, 7);

    EXPECT_EQ(enemy->killedAt.size(), c.struck == Struck::Limb ? 1u : 0u);
    EXPECT_EQ(arrow->IsHitted(), c.struck != Struck::Nothing);
    EXPECT_EQ(hits, c.struck == Struck::Nothing ? 0 : 1);
    Engine::Transform* parent = arrow->transform()->parent();
    if (c.struck == Struck::Limb) {
      EXPECT_EQ(parent, enemy->Head.get());
      ASSERT_EQ(enemy->effects.size(), 1u);
      EXPECT_EQ(enemy->effects[0].effect, arrow->KillEffect());
      EXPECT_TRUE(enemy->effects[0].isPlaySound);
      ASSERT_EQ(enemy->forces.size(), 1u);
      // For a force of unit length, 0.95 allows about 18 degrees away from +z.
      EXPECT_GT(Vector3::Dot(enemy->forces[0], Vector3::forward()), 0.95f) << "pushed along the flight";
    }
    if (c.struck == Struck::Wall) {
      EXPECT_EQ(parent, pool->transform()) << "stuck in a static shape, it stays under its pool";
      // The arrow is set back to the slab's near face although the step had carried it to z = 6. A
      // wall at 2.7 leaves it at 2.675.
      EXPECT_NEAR(arrow->transform()->position().z, wall->transform()->position().z - 0.025f, 1e-3f);
      EXPECT_TRUE(arrow->transform()->Find("HitGround")->GetComponent<Engine::ParticleSystem>()->isPlaying());
    }
    if (c.struck == Struck::Nothing) {
      EXPECT_NE(parent, enemy->Head.get());
      // The second step runs from z = 6 to z = 13, so a limb at z = 3 must not be hit late by a
      // sweep that still starts from an old position.
      Step(arrow, 7);
      EXPECT_FALSE(arrow->IsHitted()) << "it flies on, past the limb";
    }
  }
}

// --- flight and sticking ------------------------------------------------------------

TEST_F(ProjectileTest, FliesStraightAheadOnRealTimeWithoutGravity) {
  auto* arrow = Take<Tarnwick::ArrowAmmo>("prefabs/weapons/Arrow", {1, 2, 3});
  ASSERT_TRUE(arrow);
  arrow->transform()->SetRotation(Engine::Quaternion::Euler(0, 90, 0));
  SetRadii(arrow, 0.15f, 0.05f, 12);
  // Half a second passes before the shot, to show that speed alone does not move an arrow that has
  // not been fired.
  Frames(30);
  EXPECT_EQ(arrow->transform()->position(), (Vector3{1, 2, 3})) << "an arrow at rest does not fly";
  // At a quarter of normal speed, scaled time would carry the arrow 1.5 units in these 30 frames.
  // The expected 6 units therefore prove that it flies on real time.
  Engine::Time::timeScale = 0.25f;
  arrow->Shoot();
  Frames(30);
  // The distance covers all three axes, so it also rules out a fall: at 9.81 m/s² gravity would
  // pull the arrow down about 1.2 units in half a second.
  EXPECT_LT((arrow->transform()->position() - Vector3{1 + 12 * 0.5f, 2, 3}).magnitude(), 1e-3f)
      << "half a second of real time at 12 units a second, along its yaw, slow motion or not";
}

TEST_F(ProjectileTest, AnArrowSticksIntoTheSurfaceKeepingItsHeadingAndQuivers) {
  Slab(3, "Obstacle")->transform()->SetRotation(Engine::Quaternion::Euler(0, 30, 0));
  auto* arrow = Take<Tarnwick::ArrowAmmo>("prefabs/weapons/Arrow", {0, 0.5f, 0});
  ASSERT_TRUE(arrow);
  // Heading 10 degrees right and slightly down, into a wall turned 30 degrees.
  arrow->transform()->SetRotation(Engine::Quaternion::Euler(5, 10, 0));
  arrow->Shoot();
  ASSERT_TRUE(RunUntil([&] { return arrow->IsHitted(); }));
  const Vector3 angles = arrow->transform()->eulerAngles();
  // DeltaAngle takes the shortest way round, so an angle read back as 359.995 still counts as
  // close to 0.
  EXPECT_NEAR(Engine::Mathf::DeltaAngle(angles.y, 10), 0, 0.01f) << "it keeps its heading";
  EXPECT_NEAR(Engine::Mathf::DeltaAngle(angles.x, 0), 0, 0.01f) << "and tilts as the surface faces: a wall stands upright";
  EXPECT_EQ(hits, 1);

  Engine::Transform* visual = arrow->Visual();
  Frames(6);
  EXPECT_GT(Engine::Quaternion::Angle(visual->localRotation(), Engine::Quaternion::identity()), 1.0f)
      << "the shaft quivers";
  // Together with the six frames above this makes 42 frames, or 0.7 s, just past the end of the
  // quiver.
  Frames(36);
  EXPECT_LT(Engine::Quaternion::Angle(visual->localRotation(), Engine::Quaternion::identity()), 0.01f)
      << "and comes to rest straight after 0.6 s";
}

TEST_F(ProjectileTest, AThrownKnifeSpinsOnwardsInQuarterTurnsAndStopsWhereItSticks) {
  auto* knife = Take<Tarnwick::KnifeAmmo>("prefabs/weapons/Knife");
  ASSERT_TRUE(knife);
  // A quarter turn every 0.06 s.
  Write(knife, {{"_timeVisualRotation", 0.06f}, {"_speed", 0}});
  Engine::Transform* visual = knife->Visual();
  const Engine::Quaternion start = visual->localRotation();
  EXPECT_LT(Engine::Quaternion::Angle(start, Engine::Quaternion::Euler(-90, 0, 0)), 0.01f) << "its rest pose";
  knife->Shoot();
  Frames(10);
  // 1/6 s is 2.78 quarter turns: 250 degrees on from the start, the short way 110.
  EXPECT_NEAR(Engine::Quaternion::Angle(start, visual->localRotation()), 110, 1.5f);

  Slab(1, "Obstacle");
  Step(knife, 2);
  ASSERT_TRUE(knife->IsHitted());
  Frames(40);
  // The resting angle of a stuck knife is identity, not the pose turned by -90 degrees that it had
  // before the throw. The two must not be mixed up when the spin is changed.
  EXPECT_LT(Engine::Quaternion::Angle(visual->localRotation(), Engine::Quaternion::identity()), 0.01f)
      << "stuck, it stops spinning and lies straight in its object";

  pool->ReturnAll();
  EXPECT_LT(Engine::Quaternion::Angle(visual->localRotation(), start), 0.01f) << "back in the pool, its rest pose";
}

TEST_F(ProjectileTest, ATakenProjectileIsUnfiredAndForgetsTheLastShotsHandlers) {
  Slab(2, "Obstacle");
  auto* arrow = Take<Tarnwick::ArrowAmmo>("prefabs/weapons/Arrow");
  ASSERT_TRUE(arrow);
  int superShotLandings = 0;
  arrow->OnHitted += [&](Tarnwick::KillEffect) { ++superShotLandings; };
  // Set before the shot so that the checks at the end can tell what a reset clears from what it
  // keeps.
  arrow->SetKillEffect(Tarnwick::KillEffect::Poison);
  arrow->Shoot();
  ASSERT_TRUE(RunUntil([&] { return arrow->IsHitted(); }));
  EXPECT_EQ(superShotLandings, 1);

  pool->ReturnAll();
  auto* again = pool->Get<Tarnwick::ArrowAmmo>([](Tarnwick::ArrowAmmo* a) { a->ResetAmmo(); });
  ASSERT_EQ(again, arrow) << "the pool hands the same arrow out again";
  EXPECT_FALSE(again->IsHitted());
  EXPECT_FALSE(again->IsShooted());
  // Both handlers are gone, the one from this test and the one Take added, so `hits` would no
  // longer count this arrow's landings.
  EXPECT_FALSE(again->OnHitted.HasSubscribers());
  EXPECT_EQ(again->PoolableElement()->Pool(), pool);
  // The kill effect outlives the return and the reset: Poison is still the one effect shown. A
  // weapon that wants another effect has to set it on the projectile it takes.
  for (const char* effect : {"Default", "Freese", "Electro", "Cupid", "Poison", "NANO"}) {
    Engine::Transform* shown = again->Visual()->Find(std::string("Effects/") + effect);
    ASSERT_TRUE(shown) << effect;
    EXPECT_EQ(shown->gameObject()->activeSelf(), std::string(effect) == "Poison") << effect;
  }
}

// --- props --------------------------------------------------------------------------

struct PropCase {
  const char* name;
  const char* bodyTag;
  const char* shapeTag;
  int interacts, damages;
};

const PropCase kProps[] = {
    {"a car's damage shape damages the car", "Untagged", "CarDamage", 0, 1},
    {"an interactive body is interacted with", "Interact", "Untagged", 1, 0},
    {"a surveillance camera is interacted with", "SurveillanceCamera", "Untagged", 1, 0},
    {"any other body only catches the projectile", "Untagged", "Untagged", 0, 0},
};

TEST_F(ProjectileTest, AHitOnABodyReachesWhatTheBodyIs) {
  for (const PropCase& c : kProps) {
    SCOPED_TRACE(c.name);
    Fresh();
    Engine::GameObject* body = Child("Prop", nullptr, {0, 0, 3});
    body->SetTag(c.bodyTag);
    body->AddComponent<Engine::Rigidbody>()->SetIsKinematic(true);
    auto* prop = body->AddComponent<ShotProp>();
    Engine::GameObject* shape = Child("Shape", body->transform());
    shape->SetTag(c.shapeTag);
    shape->AddComponent<Engine::BoxCollider>();
    auto* arrow = Take<Tarnwick::ArrowAmmo>("prefabs/weapons/Arrow");
    ASSERT_TRUE(arrow);
    arrow->Shoot();
    ASSERT_TRUE(RunUntil([&] { return arrow->IsHitted(); }));

    // The shape has no rigidbody of its own, so the arrow attaches to the body that owns it, not
    // to the shape's object.
    EXPECT_EQ(arrow->transform()->parent(), body->transform()) << "it sticks in the body and moves with it";
    EXPECT_EQ(int(prop->interactedAt.size()), c.interacts);
    // The default box is one unit deep and centred at z = 3, which puts its near face at 2.5.
    if (!prop->interactedAt.empty()) EXPECT_NEAR(prop->interactedAt[0].z, 2.5f, 1e-3f) << "the shape's near face";
    EXPECT_EQ(prop->damages, c.damages);
    EXPECT_EQ(prop->kills, 0) << "cars die at once only when the game kills them with the arrow's effect";
  }
}

// A bone whose body stands aside (a seated rider's) lends its shape to the
// body above it; the arrow still sticks in the bone, and falls with it later.
TEST_F(ProjectileTest, AnArrowSticksInTheBoneItStrikesWhenTheBoneLendsItsShapeToABodyAbove) {
  Fresh();
  Engine::GameObject* hips = Child("Hips", nullptr, {0, 0, 3});
  auto* hipsBody = hips->AddComponent<Engine::Rigidbody>();
  hipsBody->SetIsKinematic(true);
  Engine::GameObject* head = Child("Head", hips->transform());
  auto* headBody = head->AddComponent<Engine::Rigidbody>();
  headBody->SetIsKinematic(true);
  // A disabled body gives up its shape, and the collider then belongs to the next body above, the
  // hips. The assertion below checks this first, since the test would prove nothing if the head
  // still owned its shape.
  headBody->SetEnabled(false);
  auto* skull = head->AddComponent<Engine::BoxCollider>();
  ASSERT_EQ(skull->attachedRigidbody(), hipsBody);
  auto* arrow = Take<Tarnwick::ArrowAmmo>("prefabs/weapons/Arrow");
  ASSERT_TRUE(arrow);
  arrow->Shoot();
  ASSERT_TRUE(RunUntil([&] { return arrow->IsHitted(); }));
  // Unlike a plain child shape, the head carries a rigidbody, even if it is disabled, and that
  // makes it the parent instead of the hips.
  EXPECT_EQ(arrow->transform()->parent(), head->transform());
}

TEST_F(ProjectileTest, ADestructHitBreaksThePropAboveTheShapeAndReturnsTheProjectile) {
  Engine::GameObject* propRoot = Child("Crate", nullptr, {0, 0, 3});
  auto* prop = propRoot->AddComponent<ShotProp>();
  // The board has neither a rigidbody nor a prop component, so the projectile has to look up the
  // hierarchy from the struck shape to find what to break.
  auto* shape = Child("Board", propRoot->transform())->AddComponent<Engine::BoxCollider>();
  auto* arrow = Take<Tarnwick::ArrowAmmo>("prefabs/weapons/Arrow");
  ASSERT_TRUE(arrow);
  Frames(1);
  // Called directly, with no shot fired, to test the breaking apart from the sweeps. The next test
  // reaches the same result through flight.
  arrow->DestructHit(shape);
  EXPECT_EQ(prop->destructs, 1);
  EXPECT_FALSE(arrow->gameObject()->activeSelf());
}

TEST_F(ProjectileTest, AnArrowFlyingIntoAPropsShapeBreaksThePropAndLeavesWithIt) {
  Engine::GameObject* propRoot = Child("Crate", nullptr, {0, 0, 3});
  auto* prop = propRoot->AddComponent<ShotProp>();
  Child("Board", propRoot->transform())->AddComponent<Engine::BoxCollider>();
  auto* arrow = Take<Tarnwick::ArrowAmmo>("prefabs/weapons/Arrow");
  ASSERT_TRUE(arrow);
  int landings = 0;
  arrow->OnHitted += [&](Tarnwick::KillEffect) { ++landings; };
  arrow->Shoot();
  // The arrow is already back in its pool when this is read, so the hit flag has to survive the
  // return. It is cleared when the projectile is next taken and reset.
  ASSERT_TRUE(RunUntil([&] { return arrow->IsHitted(); }));
  EXPECT_EQ(prop->destructs, 1);
  EXPECT_EQ(landings, 1) << "the weapon hears of the landing as of any other";
  EXPECT_TRUE(prop->interactedAt.empty());
  EXPECT_FALSE(arrow->gameObject()->activeSelf()) << "back in its pool, not stuck in a prop that is gone";
}

}  // namespace
}  // namespace WeaponTests
