/*
 * Builds a row of pooled elements for a group of levels and animates its fill, its pulse and the
 * change to another group, each with its own stored tween. ResetProgression does everything at
 * once and rebuilds only if the content differs; SetNewGroupWithAnimation rebuilds in the middle
 * of a sequence, while the old row is invisible. Both go through SetNewGroup, which keeps a copy
 * of the group for the next comparison.
 */
#include "game/ui/level_progression.h"

#include "game/flow/game_manager.h"
#include "game/levels/level_manager.h"
#include "platform/engine/log.h"

namespace Tarnwick {

namespace {
// Two halves of 0.35 s make 0.7 s, so the pulse ends together with a fill that runs for kFillTime.
constexpr float kStripPulseHalfTime = 0.35f;
constexpr float kOutDelay = 0.15f;
constexpr float kOutTime = 0.3f;
constexpr float kOutScale = 1.3f;
constexpr float kGapTime = 0.3f;
constexpr float kInTime = 0.7f;

// A level's icon is a field of its template, so showing a group loads the
// templates of that group (once: the content cache keeps them).
Engine::Sprite* GroupSpriteOf(const Engine::LazyRef<LevelBase>& level) {
  Engine::ContentErrors errors;
  LevelBase* loaded = level.Get(errors);
  for (const std::string& line : errors.lines) Engine::Log::Error(line);
  // A level that cannot be loaded gives a null sprite, but its icon element still takes its place
  // in the row.
  return loaded ? loaded->GroupSprite() : nullptr;
}
}  // namespace

Engine::Vector3 LevelProgression::StartScale() {
  // Read on the first call only, so that call has to come before anything scales the strip; later
  // a tween may have left the scale somewhere in between.
  if (!_startScale) _startScale = transform()->localScale();
  return *_startScale;
}

void LevelProgression::StopStripAnimations() {
  _newGroupSequence.Kill();
  _pulse.Kill();
}

const LevelGroupsData* LevelProgression::ResetProgression() {
  const Engine::Vector3 startScale = StartScale();
  StopStripAnimations();
  transform()->SetLocalScale(startScale);
  GameManager* game = GameManager::Instance();
  if (!game || !game->LevelManager()) {
    Engine::Log::Error("LevelProgression: there is no level catalogue to read the groups from");
    return nullptr;
  }
  const LevelManager::GroupPlace place = game->LevelManager()->GetCurrentLevelGroups();
  if (!place.group) return nullptr;
  if (!IsBuilt(*place.group)) SetNewGroup(*place.group);
  const std::vector<float>& fills = place.group->FillsByIndex;
  // With four fills, indexes 0 to 3 pass. Outside the range the row stays built, the fill is not
  // set and the group is still returned.
  if (place.indexLevelInGroup < 0 || place.indexLevelInGroup >= int(fills.size())) {
    Engine::Log::Error("LevelProgression: the level group has no fill for level " +
                       std::to_string(place.indexLevelInGroup) + " (FillsByIndex needs one entry per level and one more)");
    return place.group;
  }
  SetFill(fills[size_t(place.indexLevelInGroup)], true);
  return place.group;
}

bool LevelProgression::IsBuilt(const LevelGroupsData& group) const {
  // The sizes must match before the loop below, which indexes both lists with one counter.
  if (!_lastGroupData || _lastGroupData->Levels.size() != group.Levels.size()) return false;
  if (_lastGroupData->FillsByIndex != group.FillsByIndex) return false;
  for (size_t i = 0; i < group.Levels.size(); ++i)
    if (_lastGroupData->Levels[i] != group.Levels[i]) return false;
  return true;
}

Engine::GameObject* LevelProgression::TakeLast(Core::Pool* pool) {
  if (!pool) return nullptr;
  Engine::GameObject* element = pool->Get();
  if (!element) return nullptr;
  if (_progressionParent) element->transform()->SetParent(_progressionParent->transform(), false);
  // A reused element may still sit where the previous group had it; moving it to the end makes the
  // order of calls the order in the row.
  element->transform()->SetAsLastSibling();
  return element;
}

void LevelProgression::SetNewGroup(const LevelGroupsData& group) {
  for (const auto& pool : _poolBackgrounds)
    if (pool) pool->ReturnAll();
  for (const auto& pool : _poolConnectors)
    if (pool) pool->ReturnAll();
  if (_poolIcons) _poolIcons->ReturnAll();
  const size_t count = group.Levels.size();
  for (size_t i = 0; i < count; ++i) {
    for (const auto& pool : _poolBackgrounds) TakeLast(pool.get());
    if (Engine::GameObject* icon = TakeLast(_poolIcons.get()))
      if (auto* image = icon->GetComponent<Engine::UI::Image>())
        image->SetSprite(GroupSpriteOf(group.Levels[i]));
    // Connectors go only between levels: with one pool of each kind, three levels give three
    // backgrounds, three icons and two connectors.
    if (i + 1 < count)
      for (const auto& pool : _poolConnectors) TakeLast(pool.get());
  }
  _lastGroupData = group;
}

Tween::Handle LevelProgression::ScaleTo(Engine::Vector3 scale, float duration, Tween::Ease ease) {
  Engine::Ref<Engine::Transform> strip(transform());
  return Tween::To([strip] { return strip ? strip->localScale() : Engine::Vector3::one(); },
                   [strip](Engine::Vector3 s) {
                     if (strip) strip->SetLocalScale(s);
                   },
                   scale, duration)
      .SetEase(ease);
}

Tween::Handle LevelProgression::FillTo(float fill) {
  Engine::Ref<Engine::UI::Image> image = _fill;
  return Tween::To([image] { return image ? image->fillAmount() : 0.0f; },
                   [image](float amount) {
                     if (image) image->SetFillAmount(amount);
                   },
                   fill, kFillTime)
      .SetEase(Tween::Ease::InOutSine);
}

void LevelProgression::SetFill(float fill, bool isInst) {
  // Killed for the immediate case too, or a running tween would overwrite the amount set below.
  _fillTween.Kill();
  if (!_fill) return;
  if (isInst) {
    _fill->SetFillAmount(fill);
    return;
  }
  const Engine::Vector3 startScale = StartScale();
  _fillTween = FillTo(fill);
  // A pulse cut short leaves the scale in between; the new one aims at fixed multiples of the
  // start scale, so repeated calls do not add up.
  _pulse.Kill();
  _pulse = Tween::NewSequence()
               .Append(ScaleTo(startScale * kPulseScale, kStripPulseHalfTime, Tween::Ease::InOutSine))
               .Append(ScaleTo(startScale, kStripPulseHalfTime, Tween::Ease::InOutSine));
}

void LevelProgression::SetNewGroupWithAnimation(const LevelGroupsData& group) {
  const Engine::Vector3 startScale = StartScale();
  StopStripAnimations();
  _fillTween.Kill();
  // A run killed halfway through its fade would leave the strip translucent, so this one starts
  // opaque.
  if (_canvasGroup) _canvasGroup->SetAlpha(1);
  Engine::Ref<Engine::UI::CanvasGroup> canvasGroup = _canvasGroup;
  Engine::Ref<LevelProgression> self(this);
  auto fadeOut = Tween::To([canvasGroup] { return canvasGroup ? canvasGroup->alpha() : 0.0f; },
                           [canvasGroup](float a) {
                             if (canvasGroup) canvasGroup->SetAlpha(a);
                           },
                           0.0f, kOutTime);
  // The old row starts to leave after 0.15 s, is gone at 0.45 s and is replaced at 0.75 s; the new
  // one reaches its size at 1.45 s. The joined fade runs beside the scaling and adds no time.
  _newGroupSequence = Tween::NewSequence()
                          .AppendInterval(kOutDelay)
                          .Append(ScaleTo(startScale * kOutScale, kOutTime, Tween::Ease::InSine))
                          .Join(fadeOut)
                          .AppendInterval(kGapTime)
                          .AppendCallback([self, group] {
                            if (!self) return;
                            self->SetNewGroup(group);
                            if (self->_fill && !group.FillsByIndex.empty())
                              self->_fill->SetFillAmount(group.FillsByIndex.front());
                            // Zero scale keeps the new row unseen when the opacity returns to 1,
                            // and the last tween grows it from there.
                            self->transform()->SetLocalScale(Engine::Vector3::zero());
                            if (self->_canvasGroup) self->_canvasGroup->SetAlpha(1);
                          })
                          .Append(ScaleTo(startScale, kInTime, Tween::Ease::OutBack));
}

void LevelProgression::OnDestroy() {
  StopStripAnimations();
  _fillTween.Kill();
}

}  // namespace Tarnwick
