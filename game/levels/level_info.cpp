/*
 * Writes a level's enemy counts by type and its experience total into DisplayString.
 */
#include "game/levels/level_info.h"

namespace Tarnwick {

namespace {
constexpr int kXpPerCoin = 10;
}

void LevelInfo::CalculateData(std::string_view levelName, const std::vector<Enemy>& enemies) {
  std::string text = "Level name: " + std::string(levelName) + "\n\nEnemies:\n";
  // Walks the enum rather than the enemies, so a type with no enemies still gets a line ending in
  // "= 0".
  for (const auto& entry : Engine::EnumEntries<EnemyType>()) {
    int count = 0;
    for (const Enemy& e : enemies) count += e.type == entry.value;
    text += "-" + std::string(entry.name) + " = " + std::to_string(count) + "\n";
  }
  int coins = 0;
  for (const Enemy& e : enemies) coins += e.dropXpCount;
  text += "\nXp coins for level = " + std::to_string(coins);
  // Enemies dropping 3 and 4 coins give 7 coins and 70 xp.
  text += "\nXp for level = " + std::to_string(kXpPerCoin * coins);
  DisplayString = std::move(text);
}

}  // namespace Tarnwick
