/*
 * Keeps a short row of pooled road sections moving with the target. Init builds the pools and the
 * first row, and FixedUpdate then swaps the front entry of the list for a new section beyond the
 * back one. Both take sections through TakeSection, which also appends them to the list, so list
 * order has to match the order along z.
 */
#include "game/levels/runtime_environmant_controller.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Tarnwick {

void RuntimeEnvironmantController::CheckDesign(Engine::LoadContext& context) const {
  if (!_environments.empty()) return;
  context.Push("_environments");
  context.Error("at least one road section template");
  context.Pop();
}

RuntimeEnvironmentObject* RuntimeEnvironmantController::TakeSection() {
  Core::Pool* pool = _controlledRandom ? _controlledRandom->GetRandom() : nullptr;
  RuntimeEnvironmentObject* section = pool ? pool->Get<RuntimeEnvironmentObject>() : nullptr;
  if (section) _activeEnvironments.emplace_back(section);
  return section;
}

void RuntimeEnvironmantController::Init() {
  std::vector<Core::Pool*> pools;
  // Unset templates get no pool, but the names keep the template's index: with the second of three
  // unset, the pools end in 0 and 2.
  for (size_t i = 0; i < _environments.size(); ++i)
    if (_environments[i])
      pools.push_back(Core::Pool::Create(_environments[i]->gameObject(), 2, "Pool_Environment_" + std::to_string(i),
                                         transform(), Core::PoolType::Default));
  _controlledRandom.emplace(std::move(pools));
  if (!_target) return;
  const Engine::Vector3 start = _target->position();
  float z = start.z;
  for (int i = 0; i < _startElementsCount; ++i) {
    RuntimeEnvironmentObject* section = TakeSection();
    if (!section) return;
    section->transform()->SetPosition({start.x, start.y, z});
    z += section->Size().z;
  }
  // Laying went toward +z while the list needs the farthest +z section first, since FixedUpdate
  // returns the front and builds on from the back.
  std::reverse(_activeEnvironments.begin(), _activeEnvironments.end());
}

void RuntimeEnvironmantController::FixedUpdate() {
  if (!_target || _activeEnvironments.empty()) return;
  RuntimeEnvironmentObject* last = _activeEnvironments.back().get();
  RuntimeEnvironmentObject* first = _activeEnvironments.front().get();
  if (!last || !first || last->transform()->position().z < _target->position().z) return;
  if (!first->PoolableElement()) return;
  // Taken before Return because with a single section first and last are the same object.
  const Engine::Vector3 lastPosition = last->transform()->position();
  first->PoolableElement()->Return();
  _activeEnvironments.erase(_activeEnvironments.begin());
  if (RuntimeEnvironmentObject* section = TakeSection())
    section->transform()->SetPosition(lastPosition - Engine::Vector3{0, 0, section->Size().z});
}

std::optional<Engine::Vector3> RuntimeEnvironmantController::GetRandomSpawnPoint(int side) {
  if (!_target) return std::nullopt;
  const float targetZ = _target->position().z;
  // Each section gets one draw; a point outside the window or on the wrong side stays unused, and
  // the search moves on to the next section.
  for (const auto& section : _activeEnvironments) {
    if (!section) continue;
    Engine::Transform* point = section->GetRandomSpawnPoint();
    if (!point) continue;
    const Engine::Vector3 position = point->position();
    const bool behind = position.z > targetZ + kMinSpawnDistance && std::fabs(position.z - targetZ) < kMaxSpawnDistance;
    // The scaling turns x into a sign: 2 clamps to 1 and -0.5 to -1, while 0.0005 becomes 0.5, is
    // cut to 0 and matches only a request for either side.
    const bool onSide = side == 0 || int(std::clamp(position.x * 1000, -1.0f, 1.0f)) == side;
    if (!behind || !onSide) continue;
    section->UseSpawnPoint(point);
    return position;
  }
  return std::nullopt;
}

}  // namespace Tarnwick
