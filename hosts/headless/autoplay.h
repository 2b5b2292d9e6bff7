#pragma once
// The autoplay bot of `tarnwick run --headless --autoplay`. It plays as a
// player would, through touch input only: it taps to start, waits for a
// clear moment, drags the crosshair onto an enemy's head and releases, uses
// the super shot when it is charged, and moves on from the result pages.
// A camera sweeping over an enemy makes it as watched as another enemy's
// eyes would; playing well, the bot breaks such a camera first when nobody
// sees it break. On a bonus level it shoots the nearest runner in the picture, leading it
// by the shot's flight, before it reaches its exit.
// With `playBadly` it plays carelessly from the level's second station (the
// first when there is only one to fight at): it waits until an enemy is
// watched by another, shoots that one and stands still until the body is
// found and the alarm pushed, so that losing, reviving and retrying are
// played too.
//
// It prints one line per level played:
//   level N KIND RESULT kills=K xp=X frames=F
// N is the stored level index, KIND the level type, RESULT Win or Lose.
//
// Given a number of levels it plays that many in a row instead of the start
// list, through the loop list and whatever pages come between levels, and
// then prints one summary line:
//   summary levels=N wins=W losses=L revives=R level=I xp=X rank=K frames=F
// (I the stored level index at the end, X the stored total experience, K
// the rank it reaches). It keeps counters only, so a long run holds no more
// than a short one.
#include "platform/engine/math.h"
#include "platform/engine/object.h"

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

namespace Engine {
class Camera;
}

namespace Tarnwick {
class BonusLevel;
class SurveillanceCamera;
class Enemy;
class GameManager;
class MainCharacter;
}  // namespace Tarnwick

namespace Headless {

// What the bot saw of one level, from its start page to its result.
struct LevelResult {
  int level = 0;              // the stored level index
  std::string kind;           // the level type's name
  std::string theme;          // the level theme's name
  int stations = 0;           // stations to fight at (station levels)
  int enemies = 0;            // enemies of the whole level (station levels)
  bool won = false;
  bool careless = false;      // playing badly, the bot found a way to be careless on it
  int kills = 0, xp = 0;      // as the level line prints them
  int shots = 0;              // releases that let an arrow go, super shots included
  int frames = 0;             // of play, from the start tap to the result
  int catalogue = 0;          // levels of the start and loop lists together
};

class Autoplay {
 public:
  // `levels` > 0: play that many levels in a row, then stop at the start
  // page that follows the last one.
  Autoplay(bool playBadly, std::ostream& out, int levels = 0);
  // Playing badly, be careless from the first station on, not the second.
  bool carelessEverywhere = false;
  // Hears each level's result as its line is printed; true ends the run there.
  std::function<bool(const LevelResult&)> onLevel;

  // Feeds the touch input of the coming frame.
  void BeforeFrame();
  // Every level of the start list has been won (or, playing badly, lost,
  // revived and retried once).
  bool done() const { return done_; }
  int levelsPlayed() const { return levelsPlayed_; }
  // The summary line of a run of a given number of levels.
  void PrintSummary() const;

 private:
  enum class Phase { Idle, Aiming, Cooling };

  void OnState(Tarnwick::GameManager& game);
  void Play(Tarnwick::GameManager& game, Tarnwick::MainCharacter& character);
  void AfterResult(Tarnwick::GameManager& game);
  bool TryClick(const char* path);
  bool TrySuperShoot(Tarnwick::MainCharacter& character, int liveEnemies);
  // Playing badly: whether this is the station to be seen at.
  bool IsCarelessStation(Tarnwick::GameManager& game) const;
  Tarnwick::Enemy* ChooseTarget(Tarnwick::GameManager& game, bool careless, int& liveEnemies) const;
  Tarnwick::Enemy* ChooseRunner(Tarnwick::BonusLevel& level, Engine::Camera& camera, int& liveEnemies) const;
  // Moves the finger toward a world point (a head, a camera); true on the frame it lets go.
  bool Aim(Tarnwick::MainCharacter& character, Engine::Vector3 point);
  void Release();
  void ReportLevel(Tarnwick::GameManager& game, bool won);

  bool playBadly_;
  std::ostream& out_;
  int levels_;
  bool done_ = false;
  int levelsPlayed_ = 0;
  int wins_ = 0, revives_ = 0;
  long long frames_ = 0;   // every frame of the run
  int shotsOnLevel_ = 0;
  bool carelessOnLevel_ = false;
  int lastState_ = -1;
  int levelFrames_ = 0;
  int waitFrames_ = 0;  // frames to let pass before the next action
  Phase phase_ = Phase::Idle;
  int steadyFrames_ = 0;
  int heldFrames_ = 0;  // the finger has been down this long
  int patienceFrames_ = 0;      // waited so far for a better moment to shoot
  int standStillFrames_ = 0;    // playing badly: left to stand still after a careless shot
  bool revivedThisLevel_ = false;
  bool retried_ = false;  // playing badly: the lost level was restarted
  std::optional<Engine::Vector2> touch_;
  Engine::Ref<Tarnwick::SurveillanceCamera> cameraTarget_;  // the camera being aimed at, until the shot
  Engine::Vector2 previousTouch_;  // where the finger was one aiming step ago
};

}  // namespace Headless
