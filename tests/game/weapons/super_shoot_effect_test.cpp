// The super shot's effect: its pools, the charge on the bow, the ride on the
// arrow, the burst, the class-wide flag, and the way back to the pool.
#include "core/pools/pools_manager.h"
#include "game/weapons/super_shoot_effect.h"
#include "platform/engine/content.h"
#include "tests/game/weapons/targets_fixture.h"

namespace GameTests {
namespace {

using Core::PoolEnums::FX_SuperShoot;
using Engine::ParticleSystem;
using Engine::Vector3;
using Tarnwick::SuperShootEffect;

// The named child has to exist, because the result of Find is used at once. A child without a
// particle system gives null instead, and the pool test checks for that.
ParticleSystem* Particle(const SuperShootEffect* effect, const char* child) {
  return effect->transform()->Find(child)->gameObject()->GetComponent<ParticleSystem>();
}
// Looks at the effect's own active flag and not at its parent, so it tells whether the effect was
// put away, not where it was put.
bool InPool(const SuperShootEffect* effect) { return !effect->gameObject()->activeSelf(); }

class SuperShootEffectTest : public TargetsTest {
 protected:
  static SuperShootEffect* TakeEffect(FX_SuperShoot key = FX_SuperShoot::FrostSuperShootEffect) {
    return Core::PoolsManager::Instance()->GetElement<SuperShootEffect>(key);
  }
  // Each comparison adds 0 or 1, so the result is the number of traced sounds with exactly this
  // key.
  int Sounds(const std::string& key) const {
    int count = 0;
    for (const auto& sound : Events("sound")) count += sound["key"] == key;
    return count;
  }
  static void ExpectAt(const SuperShootEffect* effect, Vector3 wanted) {
    const Vector3 at = effect->transform()->position();
    EXPECT_NEAR(at.x, wanted.x, 1e-4f);
    EXPECT_NEAR(at.y, wanted.y, 1e-4f);
    EXPECT_NEAR(at.z, wanted.z, 1e-4f);
  }
};

TEST_F(SuperShootEffectTest, EveryBowEffectHasAPoolOfEffectsThatParticlesBringBack) {
  // The container is loaded straight from content before the process starts. The cache is emptied
  // afterwards so that the process does not begin with what this test has loaded.
  Engine::Content::SetRoot(Content(""));
  Engine::ContentErrors errors;
  auto* effects = Engine::Content::Load<Core::PoolsContainer>("Resources/Core/FX_SuperShoot", errors);
  ASSERT_NE(effects, nullptr) << errors.Joined();
  EXPECT_TRUE(errors.ok()) << errors.Joined();
  EXPECT_EQ(effects->PoolControllerType, Core::PoolType::Particle);
  // The check runs both ways: here each pool name must parse to a key, and the loop after the
  // start takes an effect for each key. A pool without a key or a key without a pool fails one of
  // them.
  for (const Core::PoolsContainerData& data : effects->Datas)
    EXPECT_TRUE(Engine::EnumParse<FX_SuperShoot>(data.PoolName)) << data.PoolName << " has no key";
  Engine::Content::ClearCache();

  StartProcess();
  for (const auto& entry : Engine::EnumEntries<FX_SuperShoot>()) {
    SuperShootEffect* effect = TakeEffect(entry.value);
    ASSERT_NE(effect, nullptr) << entry.name;
    EXPECT_NE(Particle(effect, "Charge"), nullptr) << entry.name;
    EXPECT_NE(Particle(effect, "Hit"), nullptr) << entry.name;
    EXPECT_FALSE(Particle(effect, "Charge")->isPlaying()) << entry.name << " waits for the charge";
  }
}

TEST_F(SuperShootEffectTest, ItChargesOnTheBowRidesTheArrowAndBurstsAboveTheGround) {
  StartProcess();
  PlayPlainLevel();
  SuperShootEffect* effect = TakeEffect();
  // The point is turned 90 degrees about y, so its forward is +x. An effect that ignored the turn
  // would stand at z 0.5 instead of x 0.5.
  Engine::GameObject* chargePoint = Thing("ChargePoint", {0, 1.5f, 0});
  chargePoint->transform()->SetEulerAngles({0, 90, 0});
  ASSERT_FALSE(SuperShootEffect::IsActiveSuperShot());

  effect->StartCharge(chargePoint, {0, 0, 0.5f});
  EXPECT_TRUE(SuperShootEffect::IsActiveSuperShot());
  EXPECT_TRUE(Particle(effect, "Charge")->isPlaying());
  EXPECT_EQ(Sounds("Core.SoundGameplay.ChargeSuperShoot"), 1);
  ExpectAt(effect, {0.5f, 1.5f, 0});  // half a unit along the turned point's forward
  // The effect follows the charge point on the next frame with the same offset: x goes to 1 + 0.5
  // = 1.5.
  chargePoint->transform()->SetPosition({1, 1.5f, 0});
  Frames(1);
  ExpectAt(effect, {1.5f, 1.5f, 0});

  Engine::GameObject* pivot = Thing("PivotSuperShoot", {0, 1, 5});
  effect->Shoot(pivot);
  EXPECT_TRUE(SuperShootEffect::IsActiveSuperShot()) << "the flag holds while the arrow flies";
  // The pivot goes below the ground on purpose, so that the hit has to raise the effect to
  // kMinHitHeight while x and z stay as they are.
  pivot->transform()->SetPosition({3, -0.4f, 12});
  Frames(1);
  ExpectAt(effect, {3, -0.4f, 12});

  effect->Hit();
  EXPECT_FALSE(SuperShootEffect::IsActiveSuperShot());
  ExpectAt(effect, {3, SuperShootEffect::kMinHitHeight, 12});
  EXPECT_FALSE(Particle(effect, "Charge")->isPlaying());
  // Stopping alone would leave living particles in the air, so the charge has to be cleared as
  // well.
  EXPECT_EQ(Particle(effect, "Charge")->particleCount(), 0);
  EXPECT_TRUE(Particle(effect, "Hit")->isPlaying());
  EXPECT_EQ(Sounds("Core.SoundEnemyCarDestruction.Explosion"), 1);
  // After the hit the pivot no longer carries the effect, so the burst stays where it was although
  // the arrow's pivot moves on.
  pivot->transform()->SetPosition({8, 1, 20});
  Frames(1);
  ExpectAt(effect, {3, SuperShootEffect::kMinHitHeight, 12});
}

TEST_F(SuperShootEffectTest, TheBurstGoesBackToItsPoolThreeSecondsAfterTheLanding) {
  StartProcess();
  PlayPlainLevel();
  struct Case {
    const char* name;
    float burstLifetime;  // 0: as designed
  };
  for (Case c : {Case{"a burst that outlasts the wait", 10}, Case{"the designed burst", 0}}) {
    SCOPED_TRACE(c.name);
    SuperShootEffect* effect = TakeEffect();
    // Both ends of the lifetime range are set to the same value, which makes it exact. It is set
    // before the hit because particles take their lifetime when they are born.
    if (c.burstLifetime > 0) Particle(effect, "Hit")->startLifetime = {c.burstLifetime, c.burstLifetime};
    effect->StartCharge(Thing("ChargePoint", {0, 1.5f, 0}), {});
    effect->Hit();
    // Stops 0.1 seconds short of the return. The division is cut to whole frames, and the extra
    // frame that Seconds adds below makes up for that.
    Frames(int((SuperShootEffect::kReturnDelay - 0.1f) / kFrameSeconds));
    // Only the long burst is sure to be still alive here. The designed one may have ended earlier,
    // so nothing is claimed about it.
    if (c.burstLifetime > 0) {
      EXPECT_FALSE(InPool(effect)) << "still bursting";
    }
    Seconds(0.1f);
    EXPECT_TRUE(InPool(effect));
  }
}

TEST_F(SuperShootEffectTest, ARestartEndsASuperShotThatNeverLanded) {
  StartProcess();
  struct Case {
    const char* name;
    bool isShot;
  };
  for (Case c : {Case{"while charging", false}, Case{"while the arrow flies", true}}) {
    SCOPED_TRACE(c.name);
    // The level is played anew in each case, because the case before ended with a restart, which
    // leaves the game on the start page.
    PlayPlainLevel();
    SuperShootEffect* effect = TakeEffect();
    effect->StartCharge(Thing("ChargePoint", {0, 1.5f, 0}), {});
    if (c.isShot) effect->Shoot(Thing("PivotSuperShoot", {0, 1, 3}));
    Frames(5);
    Game().RestartLevel();
    EXPECT_FALSE(SuperShootEffect::IsActiveSuperShot()) << "hits and kills are heard again";
    EXPECT_TRUE(InPool(effect));
  }
}

// The active flag belongs to the class, so an effect that has already gone back must not clear it
// for another. Traced: the first charge sets it, the restart clears it, the second charge sets it,
// the late hit leaves it, and the second effect's own hit clears it.
TEST_F(SuperShootEffectTest, ALateLandingOfAReturnedEffectLeavesTheNextShotActive) {
  StartProcess();
  PlayPlainLevel();
  SuperShootEffect* lost = TakeEffect(FX_SuperShoot::FrostSuperShootEffect);
  lost->StartCharge(Thing("ChargePoint", {0, 1.5f, 0}), {});
  Game().RestartLevel();
  ASSERT_TRUE(InPool(lost));

  PlayPlainLevel();
  // A different key takes the effect from another pool, so this cannot be the lost effect handed
  // out again.
  SuperShootEffect* next = TakeEffect(FX_SuperShoot::ElectroSuperShootEffect);
  next->StartCharge(Thing("ChargePoint", {0, 1.5f, 0}), {});
  lost->Hit();
  EXPECT_TRUE(SuperShootEffect::IsActiveSuperShot());
  EXPECT_TRUE(InPool(lost));
  EXPECT_FALSE(Particle(lost, "Hit")->isPlaying());
  next->Hit();
  EXPECT_FALSE(SuperShootEffect::IsActiveSuperShot());
}

}  // namespace
}  // namespace GameTests
