/*
 * Fades a level's hints in and out on the level's events. Start hides them, then subscribes to the
 * level's start and, on an escape level, to the completion of its current station. Both events
 * lead to SetActive, which owns the running fades, and OnDestroy stops those and unsubscribes.
 */
#include "game/tutorial/tutorial_text.h"

#include "game/flow/game_manager.h"
#include "game/levels/level.h"
#include "game/levels/level_manager.h"

namespace Tarnwick {

namespace {
// A fade of one colour's opacity, safe when its owner goes first.
template <class T>
Tween::Handle FadeAlpha(const Engine::Ref<T>& target, float alpha, float duration) {
  return Tween::ToAlpha([target] { return target ? target->color() : Engine::Color::white(); },
                        [target](Engine::Color c) {
                          if (target) target->SetColor(c);
                        },
                        alpha, duration);
}

template <class T>
void SetAlpha(T& target, float alpha) {
  // Only the opacity changes; the designer's colour is kept.
  Engine::Color c = target.color();
  c.a = alpha;
  target.SetColor(c);
}
}  // namespace

void TutorialText::Start() {
  SetActive(false, true);
  GameManager* game = GameManager::Instance();
  LevelBase* level = game && game->LevelManager() ? game->LevelManager()->CurrentLevel().LevelBase() : nullptr;
  if (!level) return;
  Engine::Ref<TutorialText> self(this);
  _level.Reset(level);
  _startedSubscription = level->OnLevelStarted.Subscribe([self] {
    if (self) self->SetActive(true, false);
  });
  // This check must stay ahead of the static_cast to Level, which verifies nothing itself.
  if (level->LevelType() != LevelType::Escape) return;
  if (LevelPreset* station = static_cast<Level*>(level)->CurrentPresset()) {
    _station.Reset(station);
    _completedSubscription = station->OnPresetCompleted.Subscribe([self] {
      if (self) self->SetActive(false, false);
    });
  }
}

void TutorialText::OnDestroy() {
  for (Tween::Handle& fade : _fades) fade.Kill();
  Unsubscribe();
}

void TutorialText::Unsubscribe() {
  // The level or station may be gone before the hint, and a hint that found none has nothing to
  // remove.
  if (_level) _level->OnLevelStarted -= _startedSubscription;
  if (_station) _station->OnPresetCompleted -= _completedSubscription;
}

void TutorialText::SetActive(bool active, bool isInst) {
  const float alpha = active ? 1.0f : 0.0f;
  // A station cleared during the fade-in would otherwise leave two fades pulling the same opacity
  // towards 1 and 0.
  for (Tween::Handle& fade : _fades) fade.Kill();
  _fades.clear();
  auto show = [&](const auto& targets) {
    for (const auto& target : targets) {
      if (!target) continue;
      if (isInst)
        SetAlpha(*target, alpha);
      else
        _fades.push_back(FadeAlpha(target, alpha, kFadeTime));
    }
  };
  show(_texts);
  show(_sprites);
}

}  // namespace Tarnwick
