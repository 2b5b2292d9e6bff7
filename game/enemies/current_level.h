#pragma once
// What enemies ask about the level being played. Without a play scene (an
// enemy placed on its own) there is no level: not a car level, no station.
namespace Tarnwick {

class Level;
class LevelPreset;

namespace CurrentLevel {
// A chase level or a bonus level with cars: bodies fall and are pushed gently there.
bool IsLevelWithCar();
// The station level being played; null on any other kind of level.
Tarnwick::Level* StationLevel();
// The station of the station level being played; null elsewhere or past the last station.
LevelPreset* Station();
}  // namespace CurrentLevel

}  // namespace Tarnwick
