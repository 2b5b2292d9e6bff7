// The simple, armoured and button enemies of the kinds level's first station,
// and the alarm button: how each reacts to an alert and to hits.
#include "game/enemies/armored_enemy.h"
#include "game/enemies/enemy_base.h"
#include "game/enemies/enemy_with_button.h"
#include "game/enemies/enemy_with_radio.h"
#include "game/enemies/simple_enemy.h"
#include "game/player/main_character.h"
#include "game/weapons/targets_manager.h"
#include "platform/animation/animation_events.h"
#include "platform/engine/content.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"
#include "tests/game/enemies/kinds_fixture.h"

namespace KindsTests {
namespace {

using Tarnwick::EnemyEmotion;
using Tarnwick::GameState;

// Plays the kinds level and checks how its enemies and alarm buttons react. The tests start the
// level through the fixture, look enemies up by name, set them off with StartAlert, Kill or
// HitBone, let time run, and then read back states, headings and traced events. Tests that loop
// over cases wrap the loop body in StartPlaying and EndProcess, because a death or a lost level
// would otherwise carry over into the next case. ShownMarks counts the enemy targets on show,
// which is how the tests see the mark over a running enemy's head.
size_t ShownMarks(const Tarnwick::GameManager& game) {
  return game.TargetsManager()->ShownTargets(Core::TargetType::Enemy).size();
}

// --- the template -----------------------------------------------------------------

TEST_F(KindsTest, TheTemplateHoldsEveryKindShowingItsGear) {
  StartPlaying();
  const auto shown = [](const Tarnwick::Enemy& enemy, const char* part) {
    // A part that is absent, inactive (itself or through a parent) or has its renderer switched
    // off counts as not shown. The conditions run in that order, so the renderer is asked for only
    // once the object is known to be there and active.
    Engine::Transform* t = enemy.transform()->Find(std::string("Model/Armature/Hips/Spine/") + part);
    return t && t->gameObject()->activeInHierarchy() && t->gameObject()->GetComponent<Engine::MeshRenderer>()->enabled();
  };
  Tarnwick::Enemy& simple = Find<Tarnwick::SimpleEnemy>("Simple Enemy");
  Tarnwick::Enemy& armored = Find<Tarnwick::ArmoredEnemy>("Armored Enemy");
  Tarnwick::Enemy& button = Find<Tarnwick::EnemyWithButton>("Enemy With Button");
  Tarnwick::Enemy& radio = Find<Tarnwick::EnemyWithRadio>("Radio Enemy 1");
  Find<Tarnwick::EnemyWithRadio>("Radio Enemy 2");
  EXPECT_EQ(armored.EnemyType(), Tarnwick::EnemyType::Armored);
  EXPECT_EQ(button.EnemyType(), Tarnwick::EnemyType::WithButton);
  EXPECT_EQ(radio.EnemyType(), Tarnwick::EnemyType::WithRadio);
  EXPECT_TRUE(shown(armored, "Head/Helmet"));
  EXPECT_FALSE(shown(simple, "Head/Helmet"));
  EXPECT_TRUE(shown(button, "BellyButton"));
  EXPECT_FALSE(shown(armored, "BellyButton"));
  EXPECT_TRUE(shown(radio, "Radio"));
  EXPECT_FALSE(shown(simple, "Radio"));
  // Each kind wears its own colour on the same model (on its own copy of
  // the uniform, which it fades and lights on its own).
  const auto uniform = [](const Tarnwick::Enemy& enemy) {
    return enemy.transform()->Find("Model/Visual/Body")->gameObject()->GetComponent<Engine::SkinnedMeshRenderer>()
        ->sharedMaterial()->color();
  };
  const auto colourOf = [](const char* path) {
    Engine::ContentErrors errors;
    const auto* material = Engine::Content::Load<Engine::Material>(path, errors);
    EXPECT_NE(material, nullptr) << errors.Joined();
    // A failed load is recorded by the expectation and the lambda carries on with a default
    // colour. ASSERT_NE cannot stand here, since it returns without a value.
    return material ? material->color() : Engine::Color{};
  };
  EXPECT_EQ(uniform(simple), colourOf("materials/enemies/Body"));
  EXPECT_EQ(uniform(armored), colourOf("materials/enemies/BodyArmored"));
  EXPECT_EQ(uniform(button), colourOf("materials/enemies/BodyButton"));
  EXPECT_EQ(uniform(radio), colourOf("materials/enemies/BodyRadio"));
  // Gives the comparisons above their meaning: if both materials had one colour, an armoured enemy
  // in the simple uniform would pass.
  EXPECT_NE(colourOf("materials/enemies/Body"), colourOf("materials/enemies/BodyArmored"));
  for (size_t station : {0u, 1u}) {
    Tarnwick::AlertButton* alarm = Station(station).AlertButton();
    ASSERT_TRUE(alarm);
    EXPECT_FALSE(alarm->AlertLight()->activeSelf()) << "the lamp waits for the alarm";
  }
}

// --- the run to the alarm button ------------------------------------------------

struct RunCase {
  const char* name;
  // Goes to StartAlert as its third argument; true skips the pause before the run.
  bool isInst;
  float diesAfter;   // seconds after the alert; negative: lives
  bool runs;         // heads for the button with a mark over its head
};

TEST_F(KindsTest, AnAlertedSimpleEnemyRunsToTheButtonAfterASecond) {
  const RunCase cases[] = {
      {"after the pause", false, -1, true},
      {"at once", true, -1, true},
      {"dead during the pause", false, 0.5f, false},
  };
  for (const RunCase& c : cases) {
    SCOPED_TRACE(c.name);
    StartPlaying();
    auto& enemy = Find<Tarnwick::SimpleEnemy>("Simple Enemy");
    const Engine::Vector3 standing = enemy.transform()->position();
    const Engine::Vector3 button = Station(0).AlertButton()->MovementTarget()->position();
    // The cause of the alert lies one unit behind the enemy, so a heading equal to `standing` or
    // to the button cannot be mistaken for a move towards the cause.
    enemy.StartAlert(standing + Engine::Vector3::back(), true, c.isInst);
    EXPECT_TRUE(enemy.IsAlert());
    EXPECT_EQ(enemy.EnemyBase()->CurrentEmotion(), EnemyEmotion::SeeBody);
    if (!c.isInst) {
      // 0.9 s falls inside the one-second pause and the 0.2 s further down brings the total to 1.1
      // s, just past it. The "at once" case skips this wait, so it has to be on its way after 0.2
      // s alone.
      RunSeconds(0.9f);
      EXPECT_EQ(Heading(enemy), standing) << "still taking it in";
      EXPECT_EQ(ShownMarks(Game()), 0u);
    }
    // The death falls between the two waits, before the pause is over, so the run that was due
    // must be dropped with it.
    if (c.diesAfter >= 0) enemy.Kill(true);
    RunSeconds(0.2f);
    EXPECT_EQ(Heading(enemy) == button, c.runs);
    EXPECT_EQ(ShownMarks(Game()), c.runs ? 1u : 0u);
    if (c.runs) EXPECT_EQ(enemy.EnemyBase()->CurrentEmotion(), EnemyEmotion::Alert);
    // A running enemy is killed here so that its mark can be seen to go. In the third case the
    // enemy is already dead and the count just has to stay at zero.
    if (c.runs) enemy.Kill(true);
    RunSeconds(0.5f);
    EXPECT_EQ(ShownMarks(Game()), 0u) << "the mark leaves with the enemy's death";
    // The next case looks up the same enemy and needs it alive and calm, so the run is closed
    // after each pass.
    EndProcess();
  }
}

// --- the armoured enemy -------------------------------------------------------------

TEST_F(KindsTest, TheArmouredEnemyDiesOnlyByTheHead) {
  StartPlaying();
  auto& enemy = Find<Tarnwick::ArmoredEnemy>("Armored Enemy");
  // Drops what the start of the level traced, so the counts below cover the hits alone.
  ClearTrace();
  for (const char* bone : {"Spine", "Hips", "UpperArm_L", "UpperLeg_R"}) {
    SCOPED_TRACE(bone);
    HitBone(enemy, bone);
    EXPECT_TRUE(enemy.IsLive());
    EXPECT_TRUE(enemy.IsAlert());
    EXPECT_FALSE(enemy.RagdollController()->IsEnabledRagdoll());
  }
  EXPECT_EQ(Count("sound", "key", "Core.SoundGameplay.HitGround"), 4u) << "every body hit clangs";
  // Four hits give four clangs but a single alert sound: the first hit alerts the enemy and the
  // other three find it alerted already. The prefix matches whichever sound of that group was
  // played.
  EXPECT_EQ(CountPrefix("sound", "key", "Core.SoundStartAlert."), 1u) << "one alert";
  EXPECT_TRUE(Events("kill").empty());

  HitBone(enemy, "Head");
  EXPECT_FALSE(enemy.IsLive());
  EXPECT_EQ(Count("kill", "enemy", "Armored Enemy"), 1u);
  EXPECT_TRUE(enemy.RagdollController()->IsEnabledRagdoll());
}

TEST_F(KindsTest, BodyHitsOnACorpseOrAStationAheadAlertNoArmouredEnemy) {
  // Stations count from 0, so this enemy stands on the second one while the first is being played.
  PlaceEnemies(1, {{"ArmoredEnemy", "Ahead", {0, 0, 6}}});
  StartPlaying();
  auto& corpse = Find<Tarnwick::ArmoredEnemy>("Armored Enemy");
  auto& ahead = Find<Tarnwick::ArmoredEnemy>("Ahead");
  HitBone(corpse, "Head");
  // Comes after the killing shot, so that the sounds of that shot stay out of the counts.
  ClearTrace();
  HitBone(corpse, "Spine");
  EXPECT_FALSE(corpse.IsAlert());
  EXPECT_EQ(Count("sound", "key", "Core.SoundGameplay.HitGround"), 1u) << "a body only thuds";
  HitBone(ahead, "Spine");
  EXPECT_FALSE(ahead.IsAlert());
  // The total is still the 1 from the corpse, which shows that the hit on the station ahead added
  // no sound.
  EXPECT_EQ(Count("sound", "key", "Core.SoundGameplay.HitGround"), 1u) << "out of reach: nothing at all";
  EXPECT_EQ(CountPrefix("sound", "key", "Core.SoundStartAlert."), 0u);
  // Longer than the one second a simple enemy waits before its mark appears, so an alert that had
  // merely been delayed would show up here.
  RunSeconds(1.5f);
  EXPECT_EQ(ShownMarks(Game()), 0u);
}

// --- the button enemy --------------------------------------------------------------------

TEST_F(KindsTest, TheButtonEnemysCountdownLosesTheLevelUnlessItDies) {
  struct {
    const char* name;
    bool killed;  // during the countdown
  } const cases[] = {{"left alone", false}, {"killed", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StartPlaying();
    auto& enemy = Find<Tarnwick::EnemyWithButton>("Enemy With Button");
    Engine::GameObject* ring = enemy.transform()->Find("FillTimer/Timer")->gameObject();
    EXPECT_FALSE(ring->activeSelf()) << "hidden until the alert";
    const Engine::Vector3 standing = enemy.transform()->position();
    enemy.StartAlert(standing + Engine::Vector3::back(), false);
    EXPECT_TRUE(ring->activeSelf());
    EXPECT_TRUE(enemy.FillTimer()->IsRunning());
    // The countdown ends between 1.2 s and 1.7 s after the alert: play still goes on here, and the
    // 0.5 s wait below takes it past the end.
    RunSeconds(1.2f);
    EXPECT_EQ(Game().GameState(), GameState::Gameplay);
    EXPECT_EQ(Heading(enemy), standing) << "it goes nowhere";
    if (c.killed) {
      // A body hit is enough to kill this kind, unlike the armoured one, and the ring must vanish
      // with the hit itself, before another frame runs.
      HitBone(enemy, "Spine");
      EXPECT_FALSE(ring->activeSelf());
    }
    RunSeconds(0.5f);
    EXPECT_EQ(Game().GameState(), c.killed ? GameState::Gameplay : GameState::Lose);
    EXPECT_FALSE(ring->activeSelf());
    // While the animator blends, the new state is reported as the next one, and afterwards as the
    // current one. Either will do, so the check does not hang on the length of the blend.
    if (!c.killed)
      EXPECT_TRUE(enemy.EnemyBase()->Animator()->GetNextAnimatorStateInfo(0).IsName("PressBelly") ||
                  enemy.EnemyBase()->Animator()->GetCurrentAnimatorStateInfo(0).IsName("PressBelly"));
    // One more second, 2.7 s in all, shows that the outcome stays: a killed enemy's countdown does
    // not fire late.
    RunSeconds(1);
    EXPECT_EQ(Game().GameState(), c.killed ? GameState::Gameplay : GameState::Lose);
    EndProcess();
  }
}

// The push event of the alarm animations: the close-up turns to the belly
// of a button enemy, and to the station's alarm button for anyone else.
TEST_F(KindsTest, TheAlarmPushTurnsTheCameraToTheButtonThatWasPushed) {
  struct {
    const char* name;
    bool onBelly;
  } const cases[] = {{"Enemy With Button", true}, {"Simple Enemy", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StartPlaying();
    Tarnwick::Enemy& enemy = Find(c.name);
    Engine::GameObject* model = enemy.EnemyBase()->gameObject();
    // The point the camera should face lies above the origin of the object: 1.5 units up on the
    // enemy's model, 3 units up on the alarm button.
    const Engine::Vector3 focus =
        c.onBelly ? model->transform()->position() + Engine::Vector3{0, 1.5f, 0}
                  : Station(0).AlertButton()->transform()->position() + Engine::Vector3{0, 3, 0};
    Engine::AnimationEvent push;
    // The event is sent by hand, so the test need not wait for an animation to reach it. The level
    // must be lost straight away, while the camera still has to turn.
    push.function = "FailLevel";
    ASSERT_EQ(Engine::AnimationEvents::Send(*model, push), 1);
    EXPECT_EQ(Game().GameState(), GameState::Lose);
    RunSeconds(0.6f);  // the turn takes half a second of real time
    const Engine::Transform* camera = Game().MainCharacter()->Camera()->transform();
    const Engine::Vector3 toFocus = (focus - camera->position()).normalized();
    // The dot product of two unit vectors is the cosine of the angle between them, and 0.9995
    // allows about 1.8 degrees.
    EXPECT_GT(Engine::Vector3::Dot(camera->forward(), toFocus), 0.9995f) << "the camera looks at the pushed button";
    EndProcess();
  }
}

// --- the alarm button --------------------------------------------------------------------

TEST_F(KindsTest, TheAlarmStartsOnceWithASpinningLamp) {
  StartPlaying();
  Tarnwick::AlertButton& alarm = *Station(0).AlertButton();
  alarm.StartAlert();
  // The second call must change nothing. If it started another spin, the lamp would stand at 90
  // degrees after the first half second instead of 45.
  alarm.StartAlert();
  EXPECT_TRUE(alarm.IsAlert());
  EXPECT_TRUE(alarm.AlertLight()->activeSelf());
  EXPECT_TRUE(alarm.AlertParticle()->isPlaying());
  Engine::Transform* lamp = alarm.AlertLight()->transform();
  const float turns[] = {45, 90, 135, 180, 225};
  for (float yaw : turns) {
    RunSeconds(0.5f);
    // The angle between two rotations has no jump at 180 degrees, so the 225 degree step compares
    // as cleanly as the 45 degree one. Comparing Euler angles would have to allow for 225 being
    // read as -135.
    EXPECT_NEAR(Engine::Quaternion::Angle(lamp->localRotation(), Engine::Quaternion::Euler({0, yaw, 0})), 0, 0.5f)
        << "one lamp turning 45 degrees every half second, at " << yaw;
  }
}

TEST_F(KindsTest, ALostLevelRingsThePlayedStationsAlarmOnly) {
  StartPlaying();
  // The loss is set directly, with no enemy pushing anything, so the lamp can only be answering
  // the change of state.
  Game().ChangeGameState(GameState::Lose);
  Frames(1);
  EXPECT_TRUE(Station(0).AlertButton()->AlertLight()->activeSelf());
  EXPECT_FALSE(Station(1).AlertButton()->AlertLight()->activeSelf());
}

}  // namespace
}  // namespace KindsTests
