#pragma once
// The model of an enemy: its view cone, animation, ragdoll, effects, rank
// icon and face, and the looks of the six kill effects. The Enemy at the
// root decides what happens; this component shows it.
//
// The body's materials carry two floats the effects animate: "_Emission"
// (glow, in the material's colour) and "_Coloress" (0 normal colours, 1
// drained of colour).
#include "game/enemies/emotion.h"
#include "game/enemies/enemy_looks.h"
#include "game/enemies/enemy_type.h"
#include "game/enemies/field_of_view.h"
#include "game/enemies/ragdoll_controller.h"
#include "platform/animation/animator.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"
#include "platform/render/material.h"
#include "platform/render/particle_system.h"
#include "platform/render/renderer.h"
#include "platform/tween/tween.h"

#include <vector>

namespace Tarnwick {

class Enemy;

// A material a model variant puts on some of its renderers.
struct EnemyVisualMaterialChanger {
  template <class V>
  void Reflect(V& v) {
    v("Renderers", Renderers);
    v("material", material);
  }
  std::vector<Engine::Ref<Engine::Renderer>> Renderers;
  Engine::Ref<Engine::Material> material;
};

// The objects that make up one model variant; their renderers' materials
// are the ones the kill effects fade.
struct EnemyVisualData {
  template <class V>
  void Reflect(V& v) {
    v("EnemyType", EnemyType);
    v("VisualObjects", VisualObjects);
    v("MaterialChangers", MaterialChangers);
  }
  // Shows this variant on the nearest EnemyBase above its first object.
  void Select() const;

  Tarnwick::EnemyType EnemyType = Tarnwick::EnemyType::Simple;
  std::vector<Engine::Ref<Engine::GameObject>> VisualObjects;
  std::vector<EnemyVisualMaterialChanger> MaterialChangers;
};

class EnemyBase : public Engine::Behaviour {
  TW_REFLECT(EnemyBase, Engine::Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("_fieldOfView", _fieldOfView);
    v("_animator", _animator);
    v("_ragdollController", _ragdollController);
    v("_alertParticle", _alertParticle);
    v("_hitParticle", _hitParticle);
    v("_testEnemyChanger", _testEnemyChanger);
    v("_hips", _hips);
    v("_headPoint", _headPoint);
    v("_rank", _rank);
    v("_emotion", _emotion);
    v("_ice", _ice);
    v("_freeseParticle", _freeseParticle);
    v("_freeseEnemyColor", _freeseEnemyColor);
    v("_electroBodyParticle", _electroBodyParticle);
    v("_hitLoveParticle", _hitLoveParticle);
    v("_loveParticle", _loveParticle);
    v("_cupidEnemyColor", _cupidEnemyColor);
    v("_hitPoisonParticle", _hitPoisonParticle);
    v("_poisonPuddle", _poisonPuddle);
    v("_poisonedEnemyColor", _poisonedEnemyColor);
    v("_hitNanoParticle", _hitNanoParticle);
    v("_nanoEffectParticle", _nanoEffectParticle);
    v("_nanoEnemyColor", _nanoEnemyColor);
    v("_enemyVisualDatas", _enemyVisualDatas);
  }

  static constexpr float kFadeDuration = 0.5f;
  static constexpr float kElectroPause = 0.2f;
  static constexpr float kPoisonSinkDelay = 1;
  static constexpr float kPoisonSinkDepth = 5;
  static constexpr float kPoisonSinkDuration = 3;
  static constexpr float kPuddleGrowDuration = 1.5f;
  static constexpr float kNanoEmission = 3.5f;

  void SetEmotion(EnemyEmotion emotion);
  // Another face set (the skin randomiser's, to fit the body it chose).
  void SetEmotionData(const Emotion<EnemyEmotion>& emotion) { _emotion = emotion; }
  // Shows the model variant of `enemyType` (the last entry of that type) and
  // hides the others; with no entry of the type nothing is shown.
  void SelectVisual(EnemyType enemyType);
  const Emotion<EnemyEmotion>& EmotionData() const { return _emotion; }

  // Freeze: the glow turns ice blue; with the ice rock the pose freezes inside a block of ice.
  void ActivateIce(bool isNeedIceRock);
  // Electric: bodies of the ragdoll jolt at random until one of them is switched off.
  void ActivateElectroBody();
  // Cupid: hearts at the hit and around the body; on a car level the glow turns red.
  void ActivateLove(Engine::Vector3 hitPosition);
  // Poison: a green glow; with the puddle the body sinks into it after a second.
  void StartPoisonEffect(Engine::Vector3 hitPosition, bool isNeedPuddle);
  // Nano: a strong red glow and the colours drain.
  void StartNanoEffect(Engine::Vector3 hitPosition);
  // Fades "_Coloress" of the body's materials to `value` (at once with `isInst`).
  void SetColoress(float value = 1, bool isInst = false);
  // Removes every kill effect look; particles play out.
  void ResetKillEffects();

  Tarnwick::FieldOfView* FieldOfView() const { return _fieldOfView.get(); }
  Engine::Animator* Animator() const { return _animator.get(); }
  Tarnwick::RagdollController* RagdollController() const { return _ragdollController.get(); }
  Engine::ParticleSystem* AlertParticle() const { return _alertParticle.get(); }
  Engine::ParticleSystem* HitParticle() const { return _hitParticle.get(); }
  Tarnwick::TestEnemyChanger* TestEnemyChanger() const { return _testEnemyChanger.get(); }
  // The top of the head: target marks and blasts aim at it.
  Engine::Transform* HeadPoint() const { return _headPoint.get(); }
  Engine::SpriteRenderer* Rank() const { return _rank.get(); }
  Engine::GameObject* Ice() const { return _ice.get(); }
  Engine::GameObject* PoisonPuddle() const { return _poisonPuddle.get(); }
  // The enemy at the root of the model.
  Tarnwick::Enemy* Enemy() const { return _enemy.get(); }
  EnemyEmotion CurrentEmotion() const { return _currentEmotion; }
  bool IsElectroBodyPlaying() const { return _electroBodySequence.IsActive(); }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  // The material copies of the shown model's renderers, into `materials`.
  void GetSkinnedMaterials(std::vector<Engine::Material*>& materials) const;
  // The renderer of each visual object (skinned first), active or not.
  template <class F>
  void ForEachVisualRenderer(F&& f) const;
  void SetEmission(Engine::Color color, float emissionValue = 1, bool isInst = false);
  // One jolt: a few random bodies are thrown up and spun; false once one of them is switched off.
  bool Jolt();
  void SinkIntoPuddle();
  Engine::Transform* RagdollRoot() const;

  Engine::Ref<Tarnwick::FieldOfView> _fieldOfView;
  Engine::Ref<Engine::Animator> _animator;
  Engine::Ref<Tarnwick::RagdollController> _ragdollController;
  Engine::Ref<Engine::ParticleSystem> _alertParticle;
  Engine::Ref<Engine::ParticleSystem> _hitParticle;
  Engine::Ref<Tarnwick::TestEnemyChanger> _testEnemyChanger;
  Engine::Ref<Engine::Transform> _hips;
  Engine::Ref<Engine::Transform> _headPoint;
  Engine::Ref<Engine::SpriteRenderer> _rank;
  Emotion<EnemyEmotion> _emotion;
  Engine::Ref<Engine::GameObject> _ice;
  Engine::Ref<Engine::ParticleSystem> _freeseParticle;
  Engine::Color _freeseEnemyColor{0, 0, 1, 1};
  Engine::Ref<Engine::ParticleSystem> _electroBodyParticle;
  Engine::Ref<Engine::ParticleSystem> _hitLoveParticle;
  Engine::Ref<Engine::ParticleSystem> _loveParticle;
  Engine::Color _cupidEnemyColor{1, 0, 0, 1};
  Engine::Ref<Engine::ParticleSystem> _hitPoisonParticle;
  Engine::Ref<Engine::GameObject> _poisonPuddle;
  Engine::Color _poisonedEnemyColor{0, 1, 0, 1};
  Engine::Ref<Engine::ParticleSystem> _hitNanoParticle;
  Engine::Ref<Engine::ParticleSystem> _nanoEffectParticle;
  Engine::Color _nanoEnemyColor{1, 0, 0, 1};
  std::vector<EnemyVisualData> _enemyVisualDatas;

  Tween::Sequence _electroBodySequence;
  // What each fade runs on, kept here so that its tween holds only the
  // enemy and a kill's fades allocate nothing.
  Tween::Handle _coloressTween;
  std::vector<Engine::Material*> _coloressMaterials;
  float _coloressFrom = 0, _coloressTo = 0;
  Tween::Handle _emissionTween;
  std::vector<Engine::Material*> _emissionMaterials;
  Engine::Color _emissionColor;
  float _emissionValue = 0;
  Engine::Vector3 _poisonPuddleScale = Engine::Vector3::one();
  Engine::Ref<Tarnwick::Enemy> _enemy;
  EnemyEmotion _currentEmotion = EnemyEmotion::Default;
};

}  // namespace Tarnwick
