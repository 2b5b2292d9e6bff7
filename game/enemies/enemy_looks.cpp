/*
 * Varies how enemies look by switching objects on and off and by swapping shared materials. The
 * random picks all go through DrawIndex. EnemySkinRandomizer changes the body material and the
 * face set from one drawn entry, reaching the faces through the enemy's EnemyBase.
 * TestEnemyChanger applies a fixed look instead, and for the terminator also hooks OnKilled to
 * swap the material again.
 */
#include "game/enemies/enemy_looks.h"

#include "game/enemies/enemy.h"
#include "game/enemies/enemy_base.h"
#include "platform/engine/random.h"

namespace Tarnwick {

namespace {
// A uniformly drawn index below `count`, from the generator of what only shows.
size_t DrawIndex(size_t count) { return count == 0 ? 0 : size_t(Engine::Random::Looks::Range(0, int(count))); }
}  // namespace

void AdditionalObjectsGroup::Randomize() const {
  if (Objects.empty()) return;
  // All go dark first, so an earlier pick cannot stay visible beside the new one.
  for (const auto& object : Objects)
    if (object) object->SetActive(false);
  if (Engine::GameObject* chosen = Objects[DrawIndex(Objects.size())].get())
    chosen->SetActive(true);
}

void EnemySkinRandomizer::Randomize(Enemy* enemy) {
  for (const AdditionalObjectsGroup& group : _additionalObjectsGroups) group.Randomize();
  // Without material entries the faces stay as they are; only the extras have changed.
  if (_enemyMaterialDataForRandoms.empty()) return;
  const EnemyMaterialDataForRandom& data =
      _enemyMaterialDataForRandoms[DrawIndex(_enemyMaterialDataForRandoms.size())];
  if (_renderer) _renderer->SetSharedMaterial(data.Material.get());
  if (enemy && enemy->EnemyBase()) {
    enemy->EnemyBase()->SetEmotionData(data.Emotions);
    // The new set shows the face the enemy has now.
    enemy->EnemyBase()->SetEmotion(enemy->EnemyBase()->CurrentEmotion());
  }
}

void RandomizeMaterial::OnEnable() {
  if (!_meshRenderer || _materials.empty()) return;
  _meshRenderer->SetSharedMaterial(_materials[DrawIndex(_materials.size())].get());
}

namespace {
void Play(const Engine::Ref<Engine::ParticleSystem>& particle) {
  if (particle) particle->Play();
}
}  // namespace

void AnimationFootprints::LeftFoot() { Play(_leftFoot); }
void AnimationFootprints::RightFoot() { Play(_rightFoot); }

void TestEnemyChanger::SetTest(TestEnemies testEnemies, Enemy* enemy) {
  const TestEnemyData* data = nullptr;
  // The first matching entry wins.
  for (const TestEnemyData& entry : _testEnemyDatas)
    if (entry.TestEnemies == testEnemies) {
      data = &entry;
      break;
    }
  if (!data || data->TestEnemies == TestEnemies::Nan) return;
  if (data->Character) data->Character->SetSharedMaterial(data->Material.get());
  if (data->TestEnemies != TestEnemies::Terminator || !enemy) return;
  // The handler owns copies of both references, so it never reaches back into _testEnemyDatas.
  enemy->OnKilled += [character = data->Character, afterDeath = data->MaterialAfterDeath](bool, Enemy*) {
    if (character) character->SetSharedMaterial(afterDeath.get());
  };
}

void StickmanSwitcher::SetStickman() {
  if (_character) _character->SetSharedMaterial(_material.get());
}

}  // namespace Tarnwick
