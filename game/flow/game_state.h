#pragma once
#include "platform/engine/enum.h"

namespace Tarnwick {

// The steps of the game's flow; most gameplay acts only in Gameplay.
enum class GameState {
  Init = 0,              // the play scene has just started
  TapToPlay = 1,         // the level is built; the start page waits for a tap
  MoveToNextPreset = 2,  // the character runs to the next station
  Gameplay = 3,          // the character stands at a station and shoots
  Lose = 4,
  Win = 5,
  Chests = 6,  // the chest page after a win
};
TW_ENUM(GameState, Init, TapToPlay, MoveToNextPreset, Gameplay, Lose, Win, Chests)

// A debug switch: when not Nan, every enemy wears the looks of the named test kind.
enum class TestEnemies { Nan = 0, Stickman = 1, Terminator = 2 };
TW_ENUM(TestEnemies, Nan, Stickman, Terminator)

}  // namespace Tarnwick
