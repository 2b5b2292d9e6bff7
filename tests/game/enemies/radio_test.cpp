// Radio calls: who hears a call, who comes to look and when.
#include "game/enemies/enemy_with_radio.h"
#include "platform/engine/time.h"
#include "tests/game/enemies/kinds_fixture.h"

namespace KindsTests {
namespace {

// Sends radio calls by hitting a sender and checks who hears them, who walks over and when. The
// main test runs through a table that crosses two stations, two channels and three fates, twelve
// receivers in all, and looks at each one right after the call, before the walk and after its
// start. Order matters there: LayOut fills the stations, StartPlaying brings the level up,
// ApplyFates kills or alerts receivers, and only then is the sender hit. The other tests use small
// layouts of their own for the timing and for repeated calls.
enum class Fate { Alive, Dead, Alerted };

struct Receiver {
  const char* name;
  size_t station;
  int frequency;
  Fate fate;
  // True for every receiver on the sender's station and channel, whatever its fate: the dead and
  // the alerted hear the call as well.
  bool hearsRadio;  // its radio particle plays
  // Needs hearsRadio and a receiver that is neither dead nor already alerted.
  bool comes;       // it wonders and walks over to the sender
};

// The sender is on the first station, on channel 1.
constexpr Receiver kReceivers[] = {
    {"Same Alive", 0, 1, Fate::Alive, true, true},
    {"Same Dead", 0, 1, Fate::Dead, true, false},
    {"Same Alerted", 0, 1, Fate::Alerted, true, false},
    {"Other Channel Alive", 0, 2, Fate::Alive, false, false},
    {"Other Channel Dead", 0, 2, Fate::Dead, false, false},
    {"Other Channel Alerted", 0, 2, Fate::Alerted, false, false},
    {"Far Alive", 1, 1, Fate::Alive, false, false},
    {"Far Dead", 1, 1, Fate::Dead, false, false},
    {"Far Alerted", 1, 1, Fate::Alerted, false, false},
    {"Far Other Channel Alive", 1, 2, Fate::Alive, false, false},
    {"Far Other Channel Dead", 1, 2, Fate::Dead, false, false},
    {"Far Other Channel Alerted", 1, 2, Fate::Alerted, false, false},
};

class RadioTest : public KindsTest {
 protected:
  // The receivers stand in a row facing the player, so none sees another
  // or the sender behind them; the alerted ones stand in a second row
  // behind, out of every cone, and run off backwards.
  void LayOut() {
    std::vector<Placed> stations[2];
    stations[0].push_back({"EnemyWithRadio", "Sender", {0, 0, 8}, 180, {{"_radiofrequency", 1}}});
    // Each station has its own running x. Its six receivers stand 1.2 apart, from -3 to 3, and x
    // moves on for both rows alike, so nobody in the back row is directly behind someone in the
    // front row.
    float x[2] = {-3, -3};
    for (const Receiver& r : kReceivers) {
      stations[r.station].push_back(
          {"EnemyWithRadio", r.name, {x[r.station], 0, r.fate == Fate::Alerted ? 6.5f : 4.0f}, 180,
           {{"_radiofrequency", r.frequency}}});
      x[r.station] += 1.2f;
    }
    PlaceEnemies(0, stations[0]);
    PlaceEnemies(1, stations[1]);
  }
  Tarnwick::EnemyWithRadio& Radio(const std::string& name) { return Find<Tarnwick::EnemyWithRadio>(name); }
  void ApplyFates() {
    for (const Receiver& r : kReceivers) {
      Tarnwick::EnemyWithRadio& enemy = Radio(r.name);
      if (r.fate == Fate::Dead) enemy.Kill(false);
      // The third argument skips the pause, so these enemies are already running when the call
      // comes. With the pause of one second they would still be standing at the last check, 0.9 s
      // after the call.
      if (r.fate == Fate::Alerted) enemy.StartAlert(enemy.transform()->position(), false, true);
    }
  }
};

TEST_F(RadioTest, ACallReachesTheSameChannelOfTheSameStationOnly) {
  LayOut();
  StartPlaying();
  ApplyFates();
  Frames(1);
  std::map<std::string, Engine::Color> designed;
  // Taken before the call, because a receiver that does not react has to keep exactly this colour.
  for (const Receiver& r : kReceivers) designed[r.name] = Radio(r.name).EnemyBase()->FieldOfView()->CurrentColor();

  Tarnwick::EnemyWithRadio& sender = Radio("Sender");
  // Copied before the hit, so the expected destination does not depend on what the death does to
  // the sender.
  const Engine::Vector3 call = sender.transform()->position();
  ClearTrace();
  HitBone(sender, "Spine");
  EXPECT_FALSE(sender.IsLive());
  // One sound for the call itself, although three receivers hear it.
  EXPECT_EQ(Count("sound", "key", "Core.SoundGameplay.Radio"), 1u);
  EXPECT_FALSE(sender.RadioParticle()->isPlaying()) << "the sender does not hear its own call";
  for (const Receiver& r : kReceivers) {
    SCOPED_TRACE(r.name);
    Tarnwick::EnemyWithRadio& enemy = Radio(r.name);
    EXPECT_EQ(enemy.RadioParticle()->isPlaying(), r.hearsRadio);
    EXPECT_EQ(enemy.QuestionParticle()->isPlaying(), r.comes);
  }

  RunSeconds(0.6f);  // the cone has turned; the walk has not begun
  for (const Receiver& r : kReceivers) {
    SCOPED_TRACE(r.name);
    Tarnwick::EnemyWithRadio& enemy = Radio(r.name);
    if (r.fate == Fate::Alive) {
      const Engine::Color cone = enemy.EnemyBase()->FieldOfView()->CurrentColor();
      // A cone that wonders turns yellow, with green at 235/255 and blue at 4/255. The tolerance
      // of 0.001 is less than one such step of about 0.004.
      const Engine::Color expected = r.comes ? Engine::Color{1, 0.92156863f, 0.015686275f, 0.6f} : designed[r.name];
      EXPECT_NEAR(cone.g, expected.g, 1e-3f);
      EXPECT_NEAR(cone.b, expected.b, 1e-3f);
      EXPECT_NEAR(cone.a, expected.a, 1e-3f);
      EXPECT_EQ(Heading(enemy), enemy.transform()->position()) << "stands until it sets off";
    }
  }

  // Makes 0.9 s since the call, just past the 0.8 s wait before the walk.
  RunSeconds(0.3f);
  for (const Receiver& r : kReceivers) {
    SCOPED_TRACE(r.name);
    Tarnwick::EnemyWithRadio& enemy = Radio(r.name);
    if (r.comes) EXPECT_EQ(Heading(enemy), call);
    if (r.fate == Fate::Alive) EXPECT_FALSE(enemy.IsAlert()) << "a call alerts nobody";
    if (r.fate == Fate::Alive && !r.comes) EXPECT_EQ(Heading(enemy), enemy.transform()->position());
    if (r.fate == Fate::Alerted) EXPECT_NE(Heading(enemy), call) << "an alerted enemy keeps to the alarm button";
  }
}

// The walk over starts after 0.8 real seconds even in slow motion, while
// an alerted enemy's pause before its run stretches with the time scale.
TEST_F(RadioTest, TheWalkOverWaitsRealTimeAndTheAlertPauseGameTime) {
  PlaceEnemies(0, {{"EnemyWithRadio", "Sender", {0, 0, 8}, 180, {{"_radiofrequency", 3}}},
                   {"EnemyWithRadio", "Listener", {-2, 0, 4}, 180, {{"_radiofrequency", 3}}},
                   {"SimpleEnemy", "Alarmed", {2, 0, 4}, 180}});
  StartPlaying();
  Tarnwick::Enemy& alarmed = Find("Alarmed");
  Tarnwick::EnemyWithRadio& sender = Radio("Sender");
  Tarnwick::EnemyWithRadio& listener = Radio("Listener");
  // From here RunSeconds counts real seconds while game time passes at half that rate.
  Engine::Time::timeScale = 0.5f;
  alarmed.StartAlert(alarmed.transform()->position() + Engine::Vector3::back(), false);
  HitBone(sender, "Head");
  RunSeconds(0.85f);
  EXPECT_EQ(Heading(listener), sender.transform()->position());
  EXPECT_EQ(Heading(alarmed), alarmed.transform()->position()) << "0.4 s of game time into its 1 s pause";
  // Brings the total to 2.1 real seconds, which is 1.05 s of game time, just past the one-second
  // pause.
  RunSeconds(1.25f);
  EXPECT_EQ(Heading(alarmed), Station(0).AlertButton()->MovementTarget()->position());
  // The scale is a static value, so it is put back for whatever runs next in this process.
  Engine::Time::timeScale = 1;
}

TEST_F(RadioTest, EveryHitSendsACallEvenOnTheBody) {
  PlaceEnemies(0, {{"EnemyWithRadio", "Sender", {0, 0, 8}, 180, {{"_radiofrequency", 1}}},
                   {"EnemyWithRadio", "Listener", {-2, 0, 4}, 180, {{"_radiofrequency", 1}}}});
  StartPlaying();
  Tarnwick::EnemyWithRadio& sender = Radio("Sender");
  Tarnwick::EnemyWithRadio& listener = Radio("Listener");
  ClearTrace();
  HitBone(sender, "Spine");
  RunSeconds(1.5f);
  // Stops and clears the effect of the first call. If it plays at the end, only the second call
  // can have started it.
  listener.RadioParticle()->Stop(true, Engine::ParticleStopBehavior::StopEmittingAndClear);
  HitBone(sender, "UpperLeg_R");
  EXPECT_EQ(Count("sound", "key", "Core.SoundGameplay.Radio"), 2u);
  EXPECT_TRUE(listener.RadioParticle()->isPlaying()) << "the dead sender's second call is heard";
  EXPECT_EQ(Count("kill", "enemy", "Sender"), 1u) << "one death";
}

}  // namespace
}  // namespace KindsTests
