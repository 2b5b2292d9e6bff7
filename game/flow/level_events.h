#pragma once
// The analytics of a level's start and end, with the values every such
// event carries: the level index, the selected bow and hands, and the type
// of the current level.
namespace Tarnwick {

enum class LevelEvent { Start, Fail, Complete };

void SendLevelEvent(LevelEvent event);

}  // namespace Tarnwick
