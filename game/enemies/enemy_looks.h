#pragma once
// The small components that vary how enemies look without touching play:
// random extras on the head (hats, glasses), random body materials with the
// faces that fit them, footstep puffs, and the development looks that the
// game manager's test setting forces on every enemy.
#include "game/enemies/emotion.h"
#include "game/flow/game_state.h"
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"
#include "platform/render/material.h"
#include "platform/render/particle_system.h"
#include "platform/render/renderer.h"

#include <string>
#include <vector>

namespace Tarnwick {

class Enemy;

// Alternatives of which one is shown, such as hats; an empty slot (null)
// is a choice too and shows none of them.
struct AdditionalObjectsGroup {
  template <class V>
  void Reflect(V& v) {
    v("Name", Name);
    v("Objects", Objects);
  }
  void Randomize() const;

  std::string Name;
  std::vector<Engine::Ref<Engine::GameObject>> Objects;
};

// A body material and the face set drawn to go with it.
struct EnemyMaterialDataForRandom {
  template <class V>
  void Reflect(V& v) {
    v("Material", Material);
    v("Emotions", Emotions);
  }
  Engine::Ref<Engine::Material> Material;
  Emotion<EnemyEmotion> Emotions;
};

class EnemySkinRandomizer : public Engine::Behaviour {
  TW_REFLECT(EnemySkinRandomizer, Engine::Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("_additionalObjectsGroups", _additionalObjectsGroups);
    v("_renderer", _renderer);
    v("_enemyMaterialDataForRandoms", _enemyMaterialDataForRandoms);
  }
  // One extra of each group, then a body material and its faces in one step.
  void Randomize(Enemy* enemy);

 private:
  std::vector<AdditionalObjectsGroup> _additionalObjectsGroups;
  Engine::Ref<Engine::Renderer> _renderer;
  std::vector<EnemyMaterialDataForRandom> _enemyMaterialDataForRandoms;
};

// A random material of the list each time its object is enabled.
class RandomizeMaterial : public Engine::Behaviour {
  TW_REFLECT(RandomizeMaterial, Engine::Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("_meshRenderer", _meshRenderer);
    v("_materials", _materials);
  }
  void OnEnable() override;

 private:
  Engine::Ref<Engine::Renderer> _meshRenderer;
  std::vector<Engine::Ref<Engine::Material>> _materials;
};

// The walk and run clips call these once per step.
class AnimationFootprints : public Engine::Behaviour {
  TW_REFLECT(AnimationFootprints, Engine::Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("_leftFoot", _leftFoot);
    v("_rightFoot", _rightFoot);
  }
  template <class R>
  static void AnimationEventMethods(R& r) {
    r("LeftFoot", &AnimationFootprints::LeftFoot);
    r("RightFoot", &AnimationFootprints::RightFoot);
  }
  void LeftFoot();
  void RightFoot();

 private:
  Engine::Ref<Engine::ParticleSystem> _leftFoot;
  Engine::Ref<Engine::ParticleSystem> _rightFoot;
};

struct TestEnemyData {
  template <class V>
  void Reflect(V& v) {
    v("TestEnemies", TestEnemies);
    v("Material", Material);
    v("MaterialAfterDeath", MaterialAfterDeath);
    v("Character", Character);
  }
  Tarnwick::TestEnemies TestEnemies = Tarnwick::TestEnemies::Nan;
  Engine::Ref<Engine::Material> Material;
  Engine::Ref<Engine::Material> MaterialAfterDeath;
  Engine::Ref<Engine::Renderer> Character;
};

// The development looks: a plain stickman, or the terminator whose skin
// changes when it dies.
class TestEnemyChanger : public Engine::Behaviour {
  TW_REFLECT(TestEnemyChanger, Engine::Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("_testEnemyDatas", _testEnemyDatas);
  }
  void SetTest(TestEnemies testEnemies, Enemy* enemy);

 private:
  std::vector<TestEnemyData> _testEnemyDatas;
};

// A debug button's look: one material on the whole character.
class StickmanSwitcher : public Engine::Behaviour {
  TW_REFLECT(StickmanSwitcher, Engine::Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("_material", _material);
    v("_character", _character);
  }
  void SetStickman();

 private:
  Engine::Ref<Engine::Material> _material;
  Engine::Ref<Engine::Renderer> _character;
};

// Marks the model of the terminator look; it does nothing itself.
class Terminator : public Engine::Behaviour {
  TW_REFLECT(Terminator, Engine::Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("_enemy", _enemy);
  }

 private:
  Engine::Ref<Enemy> _enemy;
};

}  // namespace Tarnwick
