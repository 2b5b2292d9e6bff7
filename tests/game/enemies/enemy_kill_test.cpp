// An enemy's death by an arrow: the look of each kill effect, the ragdoll,
// the face, the sound, the single kill, hits on a body, hits on another
// station, the reset and the lost level of the alarm push.
#include "game/enemies/enemy_base.h"
#include "game/enemies/ragdoll_controller.h"
#include "game/levels/level_manager.h"
#include "game/player/main_character.h"
#include "platform/animation/animation_events.h"
#include "tests/game/enemies/enemy_fixture.h"

#include <cmath>

namespace EnemyTests {
namespace {

using Engine::Color;
using Tarnwick::EnemyEmotion;
using Tarnwick::KillEffect;

// What a kill effect leaves once its fades have ended.
struct EffectCase {
  // The case tables fill these fields by position, so a new or moved field means changing every
  // row.
  KillEffect effect;
  bool falls;             // the ragdoll is on
  const char* face;       // the one face shown
  float coloress;         // "_Coloress" of the body
  float emission;         // "_Emission" of the body
  Color color;            // the body's colour; the designed colour when `emission` is 0
  bool iceRock;           // frozen in a block of ice, the pose held
  bool puddle;            // sunk into a puddle
  const char* sound;      // the kill sound
};

constexpr Color kDesigned{0, 0, 0, 0};  // no colour change: compared with the designed colour
const Color kBlue{0, 0, 1, 1}, kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1};

// Alpha is not compared.
void ExpectColor(Color actual, Color expected, const char* what) {
  EXPECT_NEAR(actual.r, expected.r, 1e-3f) << what;
  EXPECT_NEAR(actual.g, expected.g, 1e-3f) << what;
  EXPECT_NEAR(actual.b, expected.b, 1e-3f) << what;
}

class EnemyKillTest : public EnemyTest {
 protected:
  // Kills the enemy with the case's effect and checks its look 2 seconds later.
  void CheckEffect(Tarnwick::Enemy& enemy, const EffectCase& c) {
    // Read before the hit, because an effect may recolour this material.
    const Color designed = BodyMaterial(enemy, kBody)->color();
    int killed = 0;
    // The handler holds the local counter by reference and stays subscribed, so the enemy must not
    // be killed again once CheckEffect has returned; the callers end the process right after it.
    enemy.OnKilled += [&](bool byPlayer, Tarnwick::Enemy* who) {
      ++killed;
      EXPECT_TRUE(byPlayer);
      EXPECT_EQ(who, &enemy);
    };
    // Drops what was traced before the hit, so the exact counts below belong to this kill alone.
    ClearTrace();
    HitSpine(enemy, c.effect);
    // No frame runs between the hit and these checks: death, ragdoll, face, view cone, sound and
    // trace must all be settled inside Hit itself.
    EXPECT_FALSE(enemy.IsLive());
    EXPECT_EQ(killed, 1);
    EXPECT_EQ(enemy.RagdollController()->IsEnabledRagdoll(), c.falls);
    EXPECT_EQ(ShownFaces(enemy), std::vector<std::string>{c.face});
    EXPECT_FALSE(enemy.EnemyBase()->FieldOfView()->gameObject()->activeSelf()) << "the dead see nothing";
    // The sound's name is a column of its own because it can differ from the effect's: Freese
    // plays "Frost".
    EXPECT_EQ(Count("sound", "key", std::string("Core.SoundKillEffect.") + c.sound), 1u);
    const std::vector<nlohmann::json> kills = Events("kill");
    // ASSERT, since kills[0] is read next.
    ASSERT_EQ(kills.size(), 1u);
    EXPECT_EQ(kills[0].value("enemy", ""), enemy.gameObject()->name());
    EXPECT_EQ(kills[0].value("effect", ""), Engine::EnumName(c.effect));
    EXPECT_EQ(kills[0].value("byPlayer", false), true);
    EXPECT_EQ(Events("haptic").size(), 1u);

    // 2 s are 120 frames, enough for the fades to end; the values below are final ones, not those
    // of a fade under way.
    RunSeconds(2);
    Engine::Material* body = BodyMaterial(enemy, kBody);
    EXPECT_NEAR(body->GetFloat("_Coloress"), c.coloress, 1e-3f);
    EXPECT_NEAR(body->GetFloat("_Emission"), c.emission, 1e-3f);
    // Emission decides which colour counts: Electro ends at 0 and must keep the designed colour,
    // NANO ends at 3.5 and must be red.
    ExpectColor(body->color(), c.emission == 0 ? designed : c.color, "body colour");
    EXPECT_NEAR(BodyMaterial(enemy, kSkin)->GetFloat("_Coloress"), c.coloress, 1e-3f) << "every part fades";
    EXPECT_EQ(enemy.EnemyBase()->Ice()->activeSelf(), c.iceRock);
    // A frozen enemy holds its pose because its animator stands at speed 0; the others keep speed
    // 1.
    EXPECT_EQ(enemy.EnemyBase()->Animator()->speed(), c.iceRock ? 0.0f : 1.0f);
    EXPECT_EQ(enemy.EnemyBase()->PoisonPuddle()->activeSelf(), c.puddle);
    EXPECT_EQ(killed, 1) << "one death";
  }
};

TEST_F(EnemyKillTest, EachKillEffectOnFoot) {
  // On foot, Freese and Cupid are the two that leave the ragdoll off, and both keep the alert
  // face; the others fall with the dead face.
  const EffectCase cases[] = {
      {KillEffect::Default, true, "FaceDead", 1, 0, kDesigned, false, false, "Default"},
      {KillEffect::Freese, false, "FaceAlert", 0, 1, kBlue, true, false, "Frost"},
      {KillEffect::Electro, true, "FaceDead", 1, 0, kDesigned, false, false, "Electro"},
      {KillEffect::Cupid, false, "FaceAlert", 0, 0, kDesigned, false, false, "Cupid"},
      {KillEffect::Poison, true, "FaceDead", 0, 1, kGreen, false, true, "Poison"},
      {KillEffect::NANO, true, "FaceDead", 1, 3.5f, kRed, false, false, "Nano"},
  };
  // Each effect gets a process of its own, because the enemy is dead after one case and the kill
  // count has to start from 0 again.
  for (const EffectCase& c : cases) {
    SCOPED_TRACE(Engine::EnumName(c.effect));
    StartPlaying();
    Tarnwick::Enemy& enemy = StationEnemy(0, 0);
    CheckEffect(enemy, c);
    EXPECT_EQ(Game().MainCharacter()->KilledEnemiesOnLevel(), 1) << "the character counts the kill once";
    EndProcess();
  }
}

TEST_F(EnemyKillTest, OnACarLevelFrozenAndCharmedBodiesFallToo) {
  // Written once, before the loop: every process started below reads the same files.
  PlayCarLevel();
  // Compared with the same effects on foot, Freese and Cupid now fall, Freese makes no ice block,
  // Cupid glows red, and Poison leaves no puddle.
  const EffectCase cases[] = {
      {KillEffect::Freese, true, "FaceDead", 0, 1, kBlue, false, false, "Frost"},
      {KillEffect::Cupid, true, "FaceAlert", 0, 1, kRed, false, false, "Cupid"},
      {KillEffect::Poison, true, "FaceDead", 0, 1, kGreen, false, false, "Poison"},
  };
  for (const EffectCase& c : cases) {
    SCOPED_TRACE(Engine::EnumName(c.effect));
    StartProcess();
    ASSERT_TRUE(Game().LevelManager()->CurrentLevel().IsLevelWithCar());
    CheckEffect(CarLevelEnemy(), c);
    EndProcess();
  }
}

TEST_F(EnemyKillTest, ACharmedEnemyOnFootDancesOneOfTheLoveDances) {
  StartPlaying();
  Tarnwick::Enemy& enemy = StationEnemy(0, 0);
  HitSpine(enemy, KillEffect::Cupid);
  // Only the animator's current state is read below, so the blend into the dance has to be over by
  // now.
  RunSeconds(0.5f);
  const std::string state = enemy.EnemyBase()->Animator()->GetCurrentAnimatorStateInfo(0).name;
  // Any of the three dances may be picked, so the test accepts each.
  EXPECT_TRUE(state == "LoveDance0" || state == "LoveDance1" || state == "LoveDance2") << state;
}

TEST_F(EnemyKillTest, ASecondHitOnTheBodyThudsAndPushesButKillsNothing) {
  StartPlaying();
  Tarnwick::Enemy& enemy = StationEnemy(0, 0);
  int killed = 0;
  enemy.OnKilled += [&](bool, Tarnwick::Enemy*) { ++killed; };
  HitSpine(enemy, KillEffect::Default);
  RunSeconds(0.5f);
  // From here on the trace holds the second hit alone; the first kill's sound, haptic and kill
  // events are gone.
  ClearTrace();

  const Engine::Vector3 flight = Engine::Vector3(1, 0, 1).normalized();
  Engine::GameObject* hips = Part(enemy, kHips);
  // A different effect from the first hit, so that a second kill effect would show by its own
  // sound and by the electric jolts.
  enemy.Hit(KillEffect::Electro, hips, hips->transform()->position(), flight, nullptr);
  EXPECT_EQ(killed, 1);
  EXPECT_EQ(Count("sound", "key", "Core.SoundGameplay.HitGround"), 1u);
  EXPECT_EQ(Count("sound", "key", "Core.SoundKillEffect.Electro"), 0u) << "no second kill effect";
  EXPECT_TRUE(Events("haptic").empty()) << "no second death, so no second drop";
  EXPECT_TRUE(Events("kill").empty());
  EXPECT_FALSE(enemy.EnemyBase()->IsElectroBodyPlaying());
  // The flight is about (0.707, 0, 0.707), so the hips should move at 0.707 * kPushSpeed along x
  // and z and at 1 upwards. The velocity is read before another frame can change it.
  const Engine::Vector3 pushed = flight * Tarnwick::Enemy::kPushSpeed + Engine::Vector3::up();
  EXPECT_LT((Body(enemy, kHips)->velocity() - pushed).magnitude(), 1e-3f) << "the body is still pushed";
  EXPECT_EQ(Game().MainCharacter()->KilledEnemiesOnLevel(), 1);
}

TEST_F(EnemyKillTest, APushMovesOnlyAFallenBody) {
  StartPlaying();
  Tarnwick::Enemy& enemy = StationEnemy(0, 0);
  // While the enemy lives its bodies are kinematic, so the push must leave the hips at rest.
  enemy.AddForce(Engine::Vector3::forward());
  EXPECT_EQ(Body(enemy, kHips)->velocity(), Engine::Vector3::zero());
  EXPECT_TRUE(Body(enemy, kHips)->isKinematic());
}

TEST_F(EnemyKillTest, AnEnemyOfAStationAheadIgnoresTheArrow) {
  ArmSecondStation();
  StartPlaying();
  Tarnwick::Enemy& far = StationEnemy(1, 0);
  ClearTrace();
  HitSpine(far, KillEffect::Default);
  // Gives any delayed effect time to show; face and "_Coloress" must still be those of an
  // untouched enemy.
  RunSeconds(0.5f);
  EXPECT_TRUE(far.IsLive());
  EXPECT_FALSE(far.RagdollController()->IsEnabledRagdoll());
  EXPECT_EQ(ShownFaces(far), std::vector<std::string>{"FaceDefault"});
  EXPECT_TRUE(Events("sound").empty());
  EXPECT_TRUE(Events("kill").empty());
  EXPECT_NEAR(BodyMaterial(far, kBody)->GetFloat("_Coloress"), 0, 1e-6f);
}

TEST_F(EnemyKillTest, TheResetBringsTheBodyBackToLife) {
  StartPlaying();
  Tarnwick::Enemy& enemy = StationEnemy(0, 1);
  // Taken before the kill, in the order of Rigidbodies(); the check after the reset pairs the two
  // lists by index.
  std::vector<Engine::Vector3> designed;
  for (const auto& body : enemy.RagdollController()->Rigidbodies())
    designed.push_back(body->transform()->localPosition());
  HitSpine(enemy, KillEffect::Default);
  RunSeconds(1);
  enemy.ResetEnemy();
  // The bodies arrows hit stand round the model again, not where it fell.
  const auto& bodies = enemy.RagdollController()->Rigidbodies();
  for (size_t i = 0; i < bodies.size(); ++i)
    EXPECT_LT((bodies[i]->transform()->localPosition() - designed[i]).magnitude(), 1e-5f)
        << bodies[i]->gameObject()->name();
  // The transforms are right at once after the reset; the physics body's own position is compared
  // after one more frame.
  Frames(1);
  EXPECT_LT((Body(enemy, kHips)->position() - Part(enemy, kHips)->transform()->position()).magnitude(), 1e-4f)
      << "the hips' body stands there too";
  EXPECT_TRUE(enemy.IsLive());
  EXPECT_FALSE(enemy.RagdollController()->IsEnabledRagdoll());
  for (const auto& body : enemy.RagdollController()->Rigidbodies()) EXPECT_TRUE(body->isKinematic());
  EXPECT_TRUE(enemy.EnemyBase()->Animator()->enabled());
  EXPECT_EQ(ShownFaces(enemy), std::vector<std::string>{"FaceDefault"});
  EXPECT_FALSE(enemy.EnemyBase()->Rank()->gameObject()->activeSelf());
  EXPECT_TRUE(enemy.Agent()->enabled());

  // Subscribed only after the reset, so the first death is not in this count.
  int killed = 0;
  enemy.OnKilled += [&](bool, Tarnwick::Enemy*) { ++killed; };
  ClearTrace();
  HitSpine(enemy, KillEffect::Default);
  EXPECT_EQ(killed, 1) << "a reset enemy dies again";
  EXPECT_EQ(Count("sound", "key", "Core.SoundKillEffect.Default"), 1u);
}

TEST_F(EnemyKillTest, TheElectricJoltsEndForGoodOnceAJoltedBodyIsSwitchedOff) {
  StartPlaying();
  Tarnwick::Enemy& enemy = StationEnemy(0, 0);
  HitSpine(enemy, KillEffect::Electro);
  RunSeconds(1);
  // Without jolts still running after 1 s, the checks below would pass without proving anything.
  ASSERT_TRUE(enemy.EnemyBase()->IsElectroBodyPlaying());
  // The hips switched off take every body with them: the next jolt meets one at once.
  Part(enemy, kHips)->SetActive(false);
  RunSeconds(0.5f);
  EXPECT_FALSE(enemy.EnemyBase()->IsElectroBodyPlaying());
  Part(enemy, kHips)->SetActive(true);
  // Another second with the bodies active again, so that jolts which were merely paused would have
  // time to resume.
  RunSeconds(1);
  EXPECT_FALSE(enemy.EnemyBase()->IsElectroBodyPlaying()) << "the jolts do not come back";
}

TEST_F(EnemyKillTest, TheAlarmPushEventLosesTheLevel) {
  StartPlaying();
  Tarnwick::Enemy& enemy = StationEnemy(0, 0);
  // The event is made by hand and sent to the enemy's base object, so the test needs neither a run
  // to the button nor the push animation.
  Engine::AnimationEvent push;
  push.function = "FailLevel";
  EXPECT_EQ(Engine::AnimationEvents::Send(*enemy.EnemyBase()->gameObject(), push), 1);
  EXPECT_EQ(Game().GameState(), Tarnwick::GameState::Lose);
  EXPECT_TRUE(Level()->LevelPresets()[0]->AlertButton()->IsAlert()) << "the lost station's alarm rings";
}

}  // namespace
}  // namespace EnemyTests
