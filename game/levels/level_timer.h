#pragma once
// The countdown of a timed level (the bonus levels): it shows the whole
// seconds left on the game manager's bonus timer display, 30 at the start of
// a 30 s level and 1 during its last second, and wins the level when it runs
// out during Gameplay. A countdown that ends in any other state (the lose
// page, a win already made) does nothing. It runs in scaled game time, so it
// stops while the game is paused for an advertisement.
//
// A level holds one as a field, starts it in LevelStart and lets it go with
// the level: a destroyed countdown neither shows nor wins.
#include "core/update/timer.h"

#include <memory>

namespace Tarnwick {

class LevelTimer {
 public:
  // Shows what a countdown of `duration` seconds shows before its first
  // step, without running one: the level's length on the start page.
  static void ShowTime(float duration);

  // (Re)starts the countdown at `duration` seconds.
  void Start(float duration);
  // Ends it without the win; the display keeps what it showed.
  void Stop();
  bool IsRunning() const { return _timer && _timer->IsPlayed(); }
  // Seconds left; 0 when it never ran.
  float TimeLeft() const { return _timer ? _timer->Time : 0; }

 private:
  static void Complete();

  std::unique_ptr<Core::Timer> _timer;
};

}  // namespace Tarnwick
