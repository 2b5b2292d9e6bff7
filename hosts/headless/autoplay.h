#pragma once
// The autoplay bot of `tarnwick run --headless --autoplay`. It plays as a
// player would, through touch input only: it taps to start, waits for a
// clear moment, drags the crosshair onto an enemy's head (or a key cage,
// first) and releases, uses
// the super shot when it is charged, opens chests while it holds keys when
// the chests page comes, spins the lucky wheel once a run (after its first
// level) while spins are free (a development build), and moves on from the
// result pages.
// With `playBadly` it plays carelessly from the level's second station (the
// first when there is only one to fight at): it waits until an enemy is
// watched by another, shoots that one and stands still until the body is
// found and the alarm pushed, so that losing, reviving and retrying are
// played too.
//
// It prints one line per level played:
//   level N KIND RESULT kills=K xp=X frames=F
// N is the stored level index, KIND the level type, RESULT Win or Lose.
#include "platform/engine/math.h"
#include "platform/engine/object.h"

#include <iosfwd>
#include <optional>

namespace Tarnwick {
class Enemy;
class GameManager;
class KeyCage;
class MainCharacter;
}  // namespace Tarnwick

namespace Headless {

class Autoplay {
 public:
  Autoplay(bool playBadly, std::ostream& out);

  // Feeds the touch input of the coming frame.
  void BeforeFrame();
  // Every level of the start list has been won (or, playing badly, lost,
  // revived and retried once).
  bool done() const { return done_; }
  int levelsPlayed() const { return levelsPlayed_; }

 private:
  enum class Phase { Idle, Aiming, Cooling };

  void OnState(Tarnwick::GameManager& game);
  void Play(Tarnwick::GameManager& game, Tarnwick::MainCharacter& character);
  void AfterResult(Tarnwick::GameManager& game);
  bool TryClick(const char* path);
  // On the start page: opens the lucky wheel once a run after the first
  // level in a development build (where spins are free), spins it once and
  // closes it. True while the wheel takes the turn.
  bool PlayLuckyWheel();
  // On the chests page: a closed chest while keys are held, then the way on.
  void OpenChests();
  bool TrySuperShoot(Tarnwick::MainCharacter& character, int liveEnemies);
  // Playing badly: whether this is the station to be seen at.
  bool IsCarelessStation(Tarnwick::GameManager& game) const;
  Tarnwick::Enemy* ChooseTarget(Tarnwick::GameManager& game, bool careless, int& liveEnemies) const;
  // An unopened key cage of the station in clear sight, while no enemy runs to the alarm.
  Tarnwick::KeyCage* ChooseCage(Tarnwick::GameManager& game) const;
  // Moves the finger toward the world point; true on the frame it lets go.
  bool Aim(Tarnwick::MainCharacter& character, Engine::Vector3 target);
  void Release();
  void ReportLevel(Tarnwick::GameManager& game, bool won);

  bool playBadly_;
  std::ostream& out_;
  bool done_ = false;
  int levelsPlayed_ = 0;
  int lastState_ = -1;
  int levelFrames_ = 0;
  int waitFrames_ = 0;  // frames to let pass before the next action
  Phase phase_ = Phase::Idle;
  int steadyFrames_ = 0;
  int heldFrames_ = 0;  // the finger has been down this long
  int shotsAtCages_ = 0;        // in this level
  int patienceFrames_ = 0;      // waited so far for a better moment to shoot
  int standStillFrames_ = 0;    // playing badly: left to stand still after a careless shot
  Engine::Ref<Tarnwick::Enemy> carelessTarget_;  // playing badly: the one being aimed at
  bool revivedThisLevel_ = false;
  bool retried_ = false;
  bool wheelOpened_ = false;  // once a run
  bool wheelSpun_ = false;  // playing badly: the lost level was restarted
  std::optional<Engine::Vector2> touch_;
  Engine::Vector2 previousTouch_;  // where the finger was one aiming step ago
};

}  // namespace Headless
