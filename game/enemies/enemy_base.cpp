/*
 * Shows an enemy's state on its model: the parts and materials of its type, its face, and the
 * looks of the arrows that kill it. The effects start particles and hand colour changes to two
 * fades, which gather the materials of the visible parts and tween them. Work that runs on after a
 * call is held by a tween handle or aimed at the ragdoll root or the puddle, and both the reset
 * and the destruction stop it through these. Start has to run before the first poisoning, since it
 * records the puddle's full size.
 */
#include "game/enemies/enemy_base.h"

#include "game/enemies/current_level.h"
#include "game/enemies/enemy.h"
#include "platform/engine/random.h"
#include "platform/physics/rigidbody.h"

#include <algorithm>

namespace Tarnwick {

namespace {
constexpr char kEmission[] = "_Emission";
constexpr char kColoress[] = "_Coloress";
// Each jolt throws up to this many bodies, upwards at 3 or 4 m/s, spinning 180 to 359 degrees a second more.
constexpr int kMaxJoltedBodies = 4;
constexpr int kJoltSpeedMin = 3, kJoltSpeedMax = 4;
constexpr int kJoltSpinMin = 180, kJoltSpinMax = 359;

void PlayAt(Engine::ParticleSystem* particle, Engine::Vector3 position) {
  if (!particle) return;
  particle->transform()->SetPosition(position);
  particle->Play();
}

void Play(Engine::ParticleSystem* particle) {
  if (particle) particle->Play();
}
}  // namespace

// The variant of the enemy's type is chosen as the model wakes: the content
// has no editor whose button would have chosen it beforehand.
void EnemyBase::Awake() {
  _enemy.Reset(GetComponentInParent<Tarnwick::Enemy>(true));
  if (_enemy && !_enemyVisualDatas.empty()) SelectVisual(_enemy->EnemyType());
}

void EnemyBase::Start() {
  if (_ragdollController) _ragdollController->Init(_animator.get());
  // Taken before any sinking shrinks the puddle to zero; it is the size the puddle later grows to.
  if (_poisonPuddle) _poisonPuddleScale = _poisonPuddle->transform()->localScale();
  // Each body fades and glows on its own copies of the shared materials: it
  // takes them, and room for the fades' lists of them, when it is built
  // rather than in the frame of its first hit.
  size_t renderers = 0;
  ForEachVisualRenderer([&renderers](Engine::Renderer& renderer) {
    renderer.material();
    ++renderers;
  });
  // The count covers hidden variants and repeated parts, while the lists skip both, so it is an
  // upper bound and filling them never reallocates: a part shared by three variants counts three
  // times but gives one material.
  _coloressMaterials.reserve(renderers);
  _emissionMaterials.reserve(renderers);
}

// The fades and jolts hold this component and the materials of its renderers.
void EnemyBase::OnDestroy() {
  _electroBodySequence.Kill();
  _coloressTween.Kill();
  _emissionTween.Kill();
  // The delayed sinking and the sinking itself have no handles of their own, so they are stopped
  // through the root they are aimed at.
  if (Engine::Transform* root = RagdollRoot()) Tween::Kill(root);
  if (_poisonPuddle) Tween::Kill(_poisonPuddle->transform());
}

void EnemyBase::SetEmotion(EnemyEmotion emotion) {
  _emotion.SetEmotion(emotion);
  _currentEmotion = emotion;
}

// Hides the other variants' parts first and shows the chosen ones after, because a part shared by
// both must end up visible. If two entries have the same type, the later one is chosen.
void EnemyBase::SelectVisual(EnemyType enemyType) {
  const EnemyVisualData* selected = nullptr;
  for (const EnemyVisualData& visual : _enemyVisualDatas) {
    if (visual.EnemyType == enemyType) {
      selected = &visual;
      continue;
    }
    for (const auto& object : visual.VisualObjects)
      if (object) object->SetActive(false);
  }
  // With no entry for the type, every listed part stays hidden.
  if (!selected) return;
  for (const auto& object : selected->VisualObjects)
    if (object) object->SetActive(true);
  // Awake gets here before Start takes the body's own material copies, so those are made from the
  // variant's materials.
  for (const EnemyVisualMaterialChanger& changer : selected->MaterialChangers)
    for (const auto& renderer : changer.Renderers)
      if (renderer) renderer->SetSharedMaterial(changer.material.get());
}

// The first part only serves to find the model, which then looks the variant up again by its type.
void EnemyVisualData::Select() const {
  if (VisualObjects.empty() || !VisualObjects.front()) return;
  if (EnemyBase* base = VisualObjects.front()->GetComponentInParent<EnemyBase>(true)) base->SelectVisual(EnemyType);
}

Engine::Transform* EnemyBase::RagdollRoot() const {
  return _ragdollController ? _ragdollController->transform() : nullptr;
}

// --- kill effects ------------------------------------------------------------

void EnemyBase::ActivateIce(bool isNeedIceRock) {
  // The rock comes with a frozen pose, held until ResetKillEffects restores the animator's speed;
  // without it the body only glows and goes on moving.
  if (isNeedIceRock) {
    if (_animator) _animator->SetSpeed(0);
    if (_ice) _ice->SetActive(true);
  }
  Play(_freeseParticle.get());
  SetEmission(_freeseEnemyColor, 1);
}

// Jolts at once and then after every pause, without end, until a jolt fails or the effects are
// reset. A second hit replaces the running sequence, so two never overlap.
void EnemyBase::ActivateElectroBody() {
  Play(_electroBodyParticle.get());
  _electroBodySequence.Kill();
  _electroBodySequence = Tween::NewSequence();
  _electroBodySequence.AppendCallback([this] {
                        if (!Jolt()) _electroBodySequence.Kill();
                      })
      .AppendInterval(kElectroPause)
      .SetLoops(-1, Tween::LoopType::Restart);
}

// False ends the jolting: a drawn body is gone or inactive. A model without ragdoll bodies gives
// true and the loop idles. As the limit of 1 to 4 is redrawn before each pass, the first pass
// always runs, and the next ones follow with chances of 3/4, 1/2 and 1/4. The same body can be
// drawn more than once.
bool EnemyBase::Jolt() {
  if (!_ragdollController || _ragdollController->Rigidbodies().empty()) return true;
  const auto& bodies = _ragdollController->Rigidbodies();
  // The count is drawn afresh before every pass, as the effect always did.
  for (int i = 0; i < Engine::Random::Range(1, kMaxJoltedBodies + 1); ++i) {
    Engine::Rigidbody* body = bodies[size_t(Engine::Random::Range(0, int(bodies.size())))].get();
    if (!body || !body->gameObject()->activeInHierarchy()) return false;
    body->AddForce({0, float(Engine::Random::Range(kJoltSpeedMin, kJoltSpeedMax + 1)), 0},
                   Engine::ForceMode::VelocityChange);
    auto spin = [] { return float(Engine::Random::Range(kJoltSpinMin, kJoltSpinMax + 1)) * Engine::Mathf::Deg2Rad; };
    const float x = spin(), y = spin(), z = spin();
    // Added to the spin the body already has, so repeated jolts build up; 180 degrees is about
    // 3.14 radians, 359 about 6.27.
    body->SetAngularVelocity(body->angularVelocity() + Engine::Vector3{x, y, z});
  }
  return true;
}

void EnemyBase::ActivateLove(Engine::Vector3 hitPosition) {
  Play(_loveParticle.get());
  PlayAt(_hitLoveParticle.get(), hitPosition);
  if (CurrentLevel::IsLevelWithCar()) SetEmission(_cupidEnemyColor, 1);
}

// The splash and the glow start at once; the sinking follows after a delay, and only for a body
// with a ragdoll.
void EnemyBase::StartPoisonEffect(Engine::Vector3 hitPosition, bool isNeedPuddle) {
  PlayAt(_hitPoisonParticle.get(), hitPosition);
  SetEmission(_poisonedEnemyColor, 1);
  Engine::Transform* root = RagdollRoot();
  if (!isNeedPuddle || !root) return;
  // Aimed at the ragdoll root, so that resetting the effects also calls the sinking off.
  Tween::DelayedCall(kPoisonSinkDelay, [this] { SinkIntoPuddle(); }).SetTarget(root);
}

void EnemyBase::SinkIntoPuddle() {
  Engine::Transform* root = RagdollRoot();
  // Physics must let go of the bodies first, or it would work against the tween that moves the
  // root.
  _ragdollController->SetKinematic(true);
  const float depth = root->position().y - kPoisonSinkDepth;
  Tween::To([root] { return root->position().y; },
            [root](float y) {
              // Only the height is tweened; x and z are read anew at each step, so other sideways
              // movement is kept.
              Engine::Vector3 p = root->position();
              root->SetPosition({p.x, y, p.z});
            },
            depth, kPoisonSinkDuration)
      .SetEase(Tween::Ease::InSine)
      .SetTarget(root);
  if (!_poisonPuddle) return;
  Engine::Transform* puddle = _poisonPuddle->transform();
  // The puddle goes under the hips but keeps its own height: hips at (2, 0.5, 7) and a puddle at
  // height 0.1 give (2, 0.1, 7).
  if (_hips) {
    const Engine::Vector3 under = _hips->position();
    puddle->SetPosition({under.x, puddle->position().y, under.z});
  }
  // Shrunk before it is shown, so it does not appear at full size for a moment.
  puddle->SetLocalScale(Engine::Vector3::zero());
  _poisonPuddle->SetActive(true);
  Tween::To([puddle] { return puddle->localScale(); }, [puddle](Engine::Vector3 s) { puddle->SetLocalScale(s); },
            _poisonPuddleScale, kPuddleGrowDuration)
      .SetTarget(puddle);
}

// The glow and the coloress fade run side by side, which is why each has its own tween and
// material list.
void EnemyBase::StartNanoEffect(Engine::Vector3 hitPosition) {
  PlayAt(_hitNanoParticle.get(), hitPosition);
  Play(_nanoEffectParticle.get());
  SetEmission(_nanoEnemyColor, kNanoEmission);
  SetColoress(1);
}

// --- materials -----------------------------------------------------------------

template <class F>
void EnemyBase::ForEachVisualRenderer(F&& f) const {
  for (const EnemyVisualData& visual : _enemyVisualDatas)
    for (const auto& object : visual.VisualObjects) {
      if (!object) continue;
      Engine::Renderer* renderer = object->GetComponent<Engine::SkinnedMeshRenderer>();
      if (!renderer) renderer = object->GetComponent<Engine::MeshRenderer>();
      if (renderer) f(*renderer);
    }
}

// Variants share the body's parts, so a part listed by several gives one material.
void EnemyBase::GetSkinnedMaterials(std::vector<Engine::Material*>& materials) const {
  materials.clear();
  ForEachVisualRenderer([&materials](Engine::Renderer& renderer) {
    if (!renderer.gameObject()->activeInHierarchy()) return;
    Engine::Material* material = renderer.material();
    if (std::find(materials.begin(), materials.end(), material) == materials.end()) materials.push_back(material);
  });
}

void EnemyBase::SetEmission(Engine::Color color, float emissionValue, bool isInst) {
  // The running fade walks the same list that is refilled next, so it has to stop first.
  _emissionTween.Kill();
  GetSkinnedMaterials(_emissionMaterials);
  if (isInst) {
    for (Engine::Material* material : _emissionMaterials) {
      material->SetColor(color);
      material->SetFloat(kEmission, emissionValue);
    }
    return;
  }
  _emissionColor = color;
  _emissionValue = emissionValue;
  // Each step moves on from where the last one left the material, and lands on the target at the end.
  _emissionTween = Tween::ToValue(0, 1, kFadeDuration, [this](float f) {
    for (Engine::Material* material : _emissionMaterials) {
      material->SetColor(Engine::Color::Lerp(material->color(), _emissionColor, f));
      // Because each step starts from the current value, the fade runs ahead of a linear one: from
      // 0 to 1, steps at 0.5, 0.75 and 1 give 0.5, 0.875 and 1.
      material->SetFloat(kEmission, Engine::Mathf::Lerp(material->GetFloat(kEmission), _emissionValue, f));
    }
  });
}

void EnemyBase::SetColoress(float value, bool isInst) {
  _coloressTween.Kill();
  GetSkinnedMaterials(_coloressMaterials);
  if (isInst) {
    for (Engine::Material* material : _coloressMaterials) material->SetFloat(kColoress, value);
    return;
  }
  // The start value is read from the first material, so an empty list has to leave here.
  if (_coloressMaterials.empty()) return;
  // One start value serves all materials, so they change in step and linearly: from 0 to 1, a step
  // at 0.5 gives 0.5.
  _coloressFrom = _coloressMaterials.front()->GetFloat(kColoress);
  _coloressTo = value;
  _coloressTween = Tween::ToValue(0, 1, kFadeDuration, [this](float f) {
    for (Engine::Material* material : _coloressMaterials)
      material->SetFloat(kColoress, Engine::Mathf::Lerp(_coloressFrom, _coloressTo, f));
  });
}

// The instant calls also stop running fades, which would otherwise go on to overwrite the values
// set here.
void EnemyBase::ResetKillEffects() {
  SetColoress(0, true);
  SetEmission(Engine::Color::white(), 0, true);
  if (_animator) _animator->SetSpeed(1);
  if (_ice) _ice->SetActive(false);
  _electroBodySequence.Kill();
  if (Engine::Transform* root = RagdollRoot()) {
    // Stops a pending or running sinking before the root moves back, or it would pull the body
    // down again.
    Tween::Kill(root);
    root->SetLocalPosition(Engine::Vector3::zero());
  }
  if (_poisonPuddle) {
    Tween::Kill(_poisonPuddle->transform());
    _poisonPuddle->SetActive(false);
  }
}

}  // namespace Tarnwick
