// The living enemy: detection through its view cone, the alert one physics
// step after the sighting, the run to the alarm button with the station's
// slow motion, the push that loses the level, and the patrol modifiers.
#include "game/enemies/enemy_base.h"
#include "game/enemies/target_detection_helper.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "tests/game/enemies/enemy_fixture.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace EnemyTests {
namespace {

using Engine::Vector3;
using Tarnwick::GameState;
using Tarnwick::KillEffect;

// During a cross-fade the state being entered already counts, so this turns true as soon as the
// blend into `state` begins. The push times below are measured from that moment.
bool Playing(const Tarnwick::Enemy& enemy, const std::string& state) {
  Engine::Animator* animator = enemy.EnemyBase()->Animator();
  return animator->GetCurrentAnimatorStateInfo(0).IsName(state) || animator->GetNextAnimatorStateInfo(0).IsName(state);
}

class EnemyPatrolTest : public EnemyTest {
 protected:
  // The station's enemies are of the simple kind, which runs to the alarm.
  void UseSimpleEnemies() {
    // The change is made in the prefab, so every enemy placed from it becomes a SimpleEnemy. It
    // has to happen before the process starts.
    nlohmann::json prefab = ReadJson("prefabs/enemies/Enemy.json");
    for (nlohmann::json& component : prefab["root"]["components"])
      if (component["type"] == "Enemy") component["type"] = "SimpleEnemy";
    WriteJson("prefabs/enemies/Enemy.json", prefab);
    // The level's overrides name the component by its type.
    const std::string file = std::string(kFirstLevel) + ".json";
    nlohmann::json level = ReadJson(file);
    for (nlohmann::json& station : level["root"]["children"]) {
      // Stations without children are passed over; indexing the missing key would add an empty
      // entry to the level.
      if (!station.contains("children")) continue;
      for (nlohmann::json& child : station["children"])
        if (child.contains("overrides") && child["overrides"].contains("Enemy")) {
          // Copied before the old key is erased, so the override's fields survive the renaming.
          child["overrides"]["SimpleEnemy"] = child["overrides"]["Enemy"];
          child["overrides"].erase("Enemy");
        }
    }
    WriteJson(file, level);
  }

  // The first station's enemy `index` gets one patrol modifier; a path
  // "Patrol" of `waypoints` (by default A, B, C) lies across the station.
  void GivePatrol(int index, const nlohmann::json& entry,
                  const nlohmann::json& waypoints = {{{"name", "A"}, {"position", {-3, 0, 3}}},
                                                     {{"name", "B"}, {"position", {0, 0, 3}}},
                                                     {{"name", "C"}, {"position", {3, 0, 3}}}}) {
    const std::string file = std::string(kFirstLevel) + ".json";
    nlohmann::json level = ReadJson(file);
    for (nlohmann::json& station : level["root"]["children"]) {
      if (station.value("id", "") != "st0") continue;
      auto& children = station["children"];
      // A path already there is removed first. The level file keeps the edits of earlier calls,
      // and a test that calls this once per case would otherwise pile up several children with the
      // id "patrol".
      children.erase(std::remove_if(children.begin(), children.end(),
                                    [](const nlohmann::json& child) { return child.value("id", "") == "patrol"; }),
                     children.end());
      children.push_back({{"id", "patrol"}, {"name", "Patrol"}, {"children", waypoints}});
      // The override below is filed under "Enemy", the type the prefab has by default. A test that
      // also wants UseSimpleEnemies must call that one afterwards, so that it renames this key
      // too.
      const std::string id = index == 0 ? "st0_first" : "st0_second";
      // The enemy's overrides are replaced as a whole, so a modifier from an earlier call does not
      // linger.
      for (nlohmann::json& child : station["children"])
        if (child.value("id", "") == id)
          child["overrides"] = {
              {"Enemy", {{"_isUseModifires", true}, {"_enemyModifierController", {{"EnemyModifiers", {entry}}}}}}};
    }
    WriteJson(file, level);
  }

  // Frames until `done`, counting the physics steps on the way.
  int StepsUntil(const std::function<bool()>& done, int maxFrames = 900) {
    int steps = 0;
    float last = Engine::Time::fixedTime;
    EXPECT_TRUE(RunUntil(
        [&] {
          // Counts the frames in which fixedTime has moved on. The count goes up before `done` is
          // asked, so the step that fulfils the condition is included: a result of 1 means it came
          // true at the very next step.
          if (Engine::Time::fixedTime != last) ++steps, last = Engine::Time::fixedTime;
          return done();
        },
        maxFrames));
    return steps;
  }

  bool SeesBodyOf(const Tarnwick::Enemy& watcher, const Tarnwick::Enemy& body) const {
    // The cone lists the objects it sees, which are parts of bodies; RagdollToEnemy leads from a
    // part back to its enemy.
    for (const Engine::GameObject* target : watcher.EnemyBase()->FieldOfView()->VisibleTargets())
      if (Level()->RagdollToEnemy(target) == &body) return true;
    return false;
  }

  // The second enemy of the first station sees the first one's body and runs to the button.
  Tarnwick::Enemy& AlarmAtTheButton() {
    UseSimpleEnemies();
    StartPlaying();
    Tarnwick::Enemy& victim = StationEnemy(0, 0);
    Tarnwick::Enemy& watcher = StationEnemy(0, 1);
    HitSpine(victim, KillEffect::Default);
    // Stops in the very frame the body comes into sight, which lets the next two checks tell the
    // sighting from the alert that follows one step later.
    StepsUntil([&] { return SeesBodyOf(watcher, victim); });
    EXPECT_FALSE(watcher.IsAlert()) << "what comes into sight is judged at the next step";
    EXPECT_EQ(StepsUntil([&] { return watcher.IsAlert(); }), 1);
    const std::vector<nlohmann::json> alerts = Events("alert");
    EXPECT_EQ(alerts.size(), 1u);
    EXPECT_EQ(Count("alert", "source", watcher.gameObject()->name()), 1u);
    // This function returns a reference, so it cannot use ASSERT; the guard keeps alerts[0] from
    // being read when there is none.
    if (!alerts.empty()) {
      const nlohmann::json& at = alerts[0]["position"];
      const Vector3 seen{at[0].get<float>(), at[1].get<float>(), at[2].get<float>()};
      // Half a unit of tolerance, because the ragdoll may have moved since the position was
      // reported.
      EXPECT_LT(Vector3::Distance(seen, Part(victim, kSpine)->transform()->position()), 0.5f)
          << "the alert names where the body lies";
    }
    // The run itself happens at normal speed; slow motion belongs to the arrival.
    EXPECT_EQ(Engine::Time::timeScale, 1.0f);
    // The station's slow motion is the sign of arrival, so callers get the watcher standing at the
    // button, before its push.
    EXPECT_TRUE(RunUntil([&] { return Station().IsEnabledAlertSlowmotion(); }, 600)) << "it reaches the button";
    return watcher;
  }

  Tarnwick::LevelPreset& Station() const { return *Level()->LevelPresets()[0]; }
};

TEST_F(EnemyPatrolTest, AnEnemyThatSeesABodyRunsToTheButtonAndItsPushLosesTheLevel) {
  Tarnwick::Enemy& watcher = AlarmAtTheButton();
  const Engine::Transform* target = Station().AlertButton()->MovementTarget();
  // Measured on the ground plane, x and z only, so a difference in height does not count.
  EXPECT_LT(Engine::Vector2::Distance({watcher.transform()->position().x, watcher.transform()->position().z},
                                      {target->position().x, target->position().z}),
            Tarnwick::Enemy::kAlertButtonReach);
  // Time here is scaled by timeScale: under slow motion the same 1.5 s take more frames than at
  // normal speed, hence the generous frame limits.
  const double arrived = Engine::Time::timeAsDouble;
  // Ten frames for the time scale to settle at its slow value.
  Frames(10);
  EXPECT_NEAR(Engine::Time::timeScale, Tarnwick::LevelPreset::kAlertTimeScale, 1e-4f);
  ASSERT_TRUE(RunUntil([&] { return Playing(watcher, "PushingButton"); }, 600));
  EXPECT_NEAR(Engine::Time::timeAsDouble - arrived, 1.5, 0.05) << "the push waits 1.5 s of game time";
  EXPECT_NE(Game().GameState(), GameState::Lose);
  // The second interval starts where the push begins to blend in, and the loss must follow 0.9 s
  // later. LateKill's times are chosen against that same moment.
  const double pushed = Engine::Time::timeAsDouble;
  ASSERT_TRUE(RunUntil([&] { return Game().GameState() == GameState::Lose; }, 600));
  EXPECT_NEAR(Engine::Time::timeAsDouble - pushed, 0.9, 0.05) << "the level is lost as the hand reaches the button";
}

TEST_F(EnemyPatrolTest, KilledAtTheButtonItNeverPushesAndTimeRunsAgain) {
  // A Ref instead of a plain reference: killing the watcher wins the level, and the enemy may be
  // destroyed with it while the loop still runs. The Ref then tests false.
  Engine::Ref<Tarnwick::Enemy> watcher(&AlarmAtTheButton());
  HitSpine(*watcher, KillEffect::Default);
  // Checked with no frame in between: the kill itself has to end the slow motion.
  EXPECT_FALSE(Station().IsEnabledAlertSlowmotion());
  // 300 frames are 5 s at 60 a second, longer than the 1.5 s wait and the 0.9 s push together, so
  // a push that was still pending would show.
  for (int frame = 0; frame < 300; ++frame) {
    Frames(1);
    // The won level goes once the win page moves on to the next one.
    if (!watcher) break;
    ASSERT_FALSE(Playing(*watcher, "PushingButton"));
    ASSERT_NE(Game().GameState(), GameState::Lose);
  }
  EXPECT_EQ(Engine::Time::timeScale, 1.0f);
}

// A kill late in the push: the kill's cross-fade lets the push pass its
// event, which must not lose the level for a dead enemy.
struct LateKill {
  KillEffect effect;
  double intoPush;  // seconds of game time; the button goes down at 0.9
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// LateKill. Without it a failing case would be printed as raw bytes.
void PrintTo(const LateKill& c, std::ostream* os) {
  *os << Engine::EnumName(c.effect) << " at " << c.intoPush << " s";
}

class LateKillTest : public EnemyPatrolTest, public ::testing::WithParamInterface<LateKill> {};

TEST_P(LateKillTest, AnEnemyKilledDuringThePushNeverLosesTheLevel) {
  Engine::Ref<Tarnwick::Enemy> watcher(&AlarmAtTheButton());
  ASSERT_TRUE(RunUntil([&] { return Playing(*watcher, "PushingButton"); }, 600));
  const double pushed = Engine::Time::timeAsDouble;
  // Waits in game time, not frames, and stops at the first frame at or past the mark. The latest
  // mark, 0.85, leaves 0.05 s before the button goes down at 0.9.
  ASSERT_TRUE(RunUntil([&] { return Engine::Time::timeAsDouble - pushed >= GetParam().intoPush; }, 600));
  // Makes sure the kill comes before the event; a level already lost would make the case
  // meaningless.
  ASSERT_NE(Game().GameState(), GameState::Lose);
  HitSpine(*watcher, GetParam().effect);
  ASSERT_FALSE(watcher->IsLive());
  // 120 frames are 2 s at 60 a second, well past the moment the event was due. The watcher is not
  // touched in here, so it may vanish with the won level.
  for (int frame = 0; frame < 120; ++frame) {
    Frames(1);
    ASSERT_NE(Game().GameState(), GameState::Lose) << "frame " << frame << " after the kill";
  }
}

std::vector<LateKill> LateKills() {
  std::vector<LateKill> cases;
  // Takes the effects from the enum itself, so a new KillEffect is covered at three moments
  // without a change here.
  for (const auto& entry : Engine::EnumEntries<KillEffect>())
    for (double at : {0.6, 0.75, 0.85}) cases.push_back({entry.value, at});
  return cases;
}

// Test names may hold only letters, digits and underscores, so the time is written in hundredths:
// 0.85 becomes "At85Hundredths" after the effect's name. Two times that agree in their hundredths
// would clash.
INSTANTIATE_TEST_SUITE_P(EveryEffect, LateKillTest, ::testing::ValuesIn(LateKills()), [](const auto& info) {
  return Engine::EnumName(info.param.effect) + "At" + std::to_string(int(info.param.intoPush * 100)) + "Hundredths";
});

TEST_F(EnemyPatrolTest, NothingIsSeenOutsideGameplay) {
  UseSimpleEnemies();
  // Started without the tap on the start page, so the game is not in Gameplay yet.
  StartProcess();
  Tarnwick::Enemy& victim = StationEnemy(0, 0);
  Tarnwick::Enemy& watcher = StationEnemy(0, 1);
  HitSpine(victim, KillEffect::Default, Vector3::back());
  Frames(5);
  EXPECT_TRUE(SeesBodyOf(watcher, victim)) << "the cone still scans";
  // During play the alert follows the sighting by a single physics step; 60 frames without one
  // show that it is held back, not merely late.
  Frames(60);
  EXPECT_FALSE(watcher.IsAlert());
}

TEST_F(EnemyPatrolTest, AWalkingPatrolVisitsItsWaypointsInLoopOrder) {
  struct Case {
    const char* loop;
    std::vector<std::string> visits;
  };
  // With A, B, C, Incremental starts over at A after C, while Yoyo turns round at C and again at
  // A.
  for (const Case& c : {Case{"Incremental", {"A", "B", "C", "A", "B"}}, Case{"Yoyo", {"A", "B", "C", "B", "A", "B"}}}) {
    SCOPED_TRACE(c.loop);
    GivePatrol(1, {{"EnemyModiffire", "Movement"},
                   {"EnemyMovement", {{"_parentPath", "#patrol"}, {"_modifierLoopType", c.loop}, {"_delayStay", 0.1}}}});
    StartProcess();
    Tarnwick::Enemy& walker = StationEnemy(0, 1);
    const Engine::Transform* patrol = Level()->LevelPresets()[0]->transform()->Find("Patrol");
    std::vector<std::string> visits;
    RunUntil(
        [&] {
          // A waypoint is noted when the walker starts to follow it, not when it gets there.
          // Comparing with the last entry keeps a target followed over many frames from being
          // noted more than once.
          for (const Engine::Transform* point : patrol->children())
            if (walker.FollowPosition() == point->position() &&
                (visits.empty() || visits.back() != point->gameObject()->name()))
              visits.push_back(point->gameObject()->name());
          return visits.size() == c.visits.size();
        },
        1800);
    // A walker that gets stuck runs into the frame limit and fails here with the visits it did
    // make, so RunUntil's own result is not needed.
    EXPECT_EQ(visits, c.visits);
    const Engine::Vector3 at = walker.transform()->position();
    // The last entry was noted as the walker set off towards it, so it should still stand near the
    // one before. For Incremental that is index 5 - 2 = 3, the second A.
    const Engine::Vector3 previous = patrol->Find(c.visits[c.visits.size() - 2])->position();
    EXPECT_LT(Engine::Vector2::Distance({at.x, at.z}, {previous.x, previous.z}), 0.5f) << "it walked there";
    // The process ends before the next round rewrites the level file.
    EndProcess();
  }
}

// The shipped level: the current station's AI is on from the start, so the guard walks before the first tap.
TEST_F(EnemyPatrolTest, TheFirstStationsGuardWalksItsBeatThereAndBack) {
  StartProcess();
  Tarnwick::Enemy& guard = StationEnemy(0, 0);
  const Engine::Transform* far = Station().transform()->Find("Patrol/Far");
  ASSERT_NE(far, nullptr);
  ASSERT_TRUE(RunUntil([&] { return guard.FollowPosition() == far->position(); }, 600));
  // The target changes only after the guard has been at the far point, so at that moment it must
  // still be close to it.
  ASSERT_TRUE(RunUntil([&] { return guard.FollowPosition() != far->position(); }, 900)) << "and back";
  const Engine::Vector3 at = guard.transform()->position();
  EXPECT_LT(Engine::Vector2::Distance({at.x, at.z}, {far->position().x, far->position().z}), 0.5f);
}

// Going back and forth over one waypoint has nowhere to turn back to: the walker stays on it.
TEST_F(EnemyPatrolTest, AYoyoPathOfOneWaypointKeepsTheWalkerOnIt) {
  GivePatrol(1,
             {{"EnemyModiffire", "Movement"},
              {"EnemyMovement", {{"_parentPath", "#patrol"}, {"_modifierLoopType", "Yoyo"}, {"_delayStay", 0.1}}}},
             {{{"name", "Only"}, {"position", {0, 0, 3}}}});
  StartProcess();
  Tarnwick::Enemy& walker = StationEnemy(0, 1);
  const Engine::Transform* only = Station().transform()->Find("Patrol/Only");
  // 600 frames cover many stays of 0.1 s. Between them the walker may follow its own position,
  // which means standing still; any third target is a failure.
  for (int frame = 0; frame < 600; ++frame) {
    Frames(1);
    const Vector3 followed = walker.FollowPosition();
    ASSERT_TRUE(followed == only->position() || followed == walker.transform()->position()) << "frame " << frame;
  }
  const Vector3 at = walker.transform()->position();
  EXPECT_LT(Engine::Vector2::Distance({at.x, at.z}, {only->position().x, only->position().z}), 0.5f);
  // Sent elsewhere and woken again, it goes back to the one waypoint.
  walker.SetEnableAI(false);
  // One unit away from where it stands, so following the waypoint again cannot be a leftover of
  // the order given here. The AI is off while the order is given and has to choose its target anew
  // when switched on.
  const Vector3 elsewhere = at + Vector3{1, 0, 0};
  walker.MoveTo(elsewhere);
  walker.SetEnableAI(true);
  Frames(2);
  EXPECT_EQ(walker.FollowPosition(), only->position());
}

TEST_F(EnemyPatrolTest, ATurningPatrolTurnsOnOrBackAndForth) {
  struct Case {
    const char* loop;
    // Degrees relative to the starting heading, rounded to whole numbers.
    std::vector<float> turns;  // the rest headings after each turn, from the start
  };
  // Steps of 90 degrees: Incremental goes on to 360, which is written as 0; Yoyo turns 90 and then
  // back.
  for (const Case& c : {Case{"Incremental", {90, 180, 270, 0}}, Case{"Yoyo", {90, 0, 90, 0}}}) {
    SCOPED_TRACE(c.loop);
    GivePatrol(0, {{"EnemyModiffire", "Rotator"},
                   {"EnemyRotator",
                    {{"_rotateOn", 90}, {"_delayRotation", 0.2}, {"_rotationTime", 0.3}, {"_modifierLoopType", c.loop}}}});
    StartProcess();
    Tarnwick::Enemy& turner = StationEnemy(0, 0);
    const float start = turner.transform()->eulerAngles().y;
    std::vector<float> rests;
    float previous = start;
    RunUntil(
        [&] {
          const float yaw = turner.transform()->eulerAngles().y;
          // At rest means that the heading changed by less than 0.001 degrees since the previous
          // frame.
          const bool still = std::fabs(Engine::Mathf::DeltaAngle(yaw, previous)) < 1e-3f;
          // The half degree shifts the wrap-around away from 0. A full turn that ends at 359.99
          // becomes 360.49, wraps to 0.49 and gives -0.01, which rounds to 0 instead of 360.
          const float turned = Engine::Mathf::Repeat(yaw - start + 0.5f, 360) - 0.5f;
          // A rest is noted only if it is more than 1 degree from the last one, so a long stop
          // counts once and the wait before the first turn not at all. Rests are relative, so
          // `start` is added back.
          if (still && std::fabs(Engine::Mathf::DeltaAngle(yaw, rests.empty() ? start : rests.back() + start)) > 1)
            rests.push_back(std::round(turned));
          previous = yaw;
          return rests.size() == c.turns.size();
        },
        600);
    EXPECT_EQ(rests, c.turns);
    EndProcess();
  }
}

TEST_F(EnemyPatrolTest, TheDetectionRuleReportsTheFirstTargetThatBetraysThePlayer) {
  StartPlaying();
  Tarnwick::Enemy& calm = StationEnemy(0, 0);
  Tarnwick::Enemy& other = StationEnemy(0, 1);
  Engine::GameObject* calmSpine = Part(calm, kSpine);
  Engine::GameObject* otherSpine = Part(other, kSpine);
  Engine::GameObject* untagged = Engine::World::Get().CreateObject("Crate");
  Engine::GameObject* alarm = Engine::World::Get().CreateObject("Siren");
  // The tag is what makes this object count; the crate above has none and serves as the harmless
  // prop.
  alarm->SetTag("AlertObject");
  alarm->transform()->SetPosition({1, 2, 3});

  struct Report {
    int calls = 0;
    Vector3 position;
    // isInst begins as true, so a false value below must have come from the callback.
    bool isSeeBody = false, isInst = true;
  };
  auto judge = [](const std::vector<Engine::GameObject*>& targets) {
    Report report;
    // The report is read as soon as the call returns, so the rule has to answer within the call.
    Tarnwick::TargetDetectionHelper::DetectionHelp(targets, [&](Vector3 position, bool isSeeBody, bool isInst) {
      ++report.calls, report.position = position, report.isSeeBody = isSeeBody, report.isInst = isInst;
    });
    return report;
  };

  EXPECT_EQ(judge({calmSpine, otherSpine, untagged}).calls, 0) << "calm colleagues and props betray nothing";
  EXPECT_EQ(judge({}).calls, 0);

  // From now on the second enemy is a body; the first is still calm.
  HitSpine(other, KillEffect::Default);
  // The calm spine is passed over, the body's spine reports, and the alarm behind it must add no
  // second call.
  Report body = judge({calmSpine, otherSpine, alarm});
  EXPECT_EQ(body.calls, 1) << "only the first betraying target counts";
  // No frame has run since the hit, so the position can be compared exactly.
  EXPECT_EQ(body.position, otherSpine->transform()->position());
  EXPECT_TRUE(body.isSeeBody);
  EXPECT_FALSE(body.isInst);

  // The same spine that was passed over twice above must now report, since only its owner's state
  // has changed.
  calm.StartAlert(Vector3::zero(), false, true);
  Report colleague = judge({calmSpine});
  EXPECT_EQ(colleague.calls, 1);
  EXPECT_FALSE(colleague.isSeeBody) << "an alerted colleague is not a body";

  Report siren = judge({untagged, alarm});
  EXPECT_EQ(siren.calls, 1);
  EXPECT_EQ(siren.position, Vector3(1, 2, 3));
  // The flag is set for an alarm object too, so isSeeBody does not by itself mean that there is a
  // body.
  EXPECT_TRUE(siren.isSeeBody);
}

}  // namespace
}  // namespace EnemyTests
