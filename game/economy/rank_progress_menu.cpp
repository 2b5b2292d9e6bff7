/*
 * Shows a rank's icon and progress, and plays the change to a new icon as one tween sequence.
 * ResetMenu and NextRankAnimation both stop running animations first, since a live sequence would
 * go on overwriting the icon's colour, scale and sprite. The tweens and the callback hold Refs and
 * test them before writing, so an icon destroyed midway is skipped. NextRankAnimation leaves the
 * bar and its label alone.
 */
#include "game/economy/rank_progress_menu.h"

#include <string>

namespace Tarnwick {

namespace {
constexpr float kSwellScale = 1.3f;
constexpr float kSwellTime = 0.2f;
constexpr float kFadeTime = 0.19f;
constexpr float kPopScale = 1.2f;
constexpr float kPopTime = 0.2f;
constexpr float kSettleTime = 0.2f;
}  // namespace

void RankProgressMenu::SetFill(int xp, int nextRankXp, int beforeRankXp) {
  if (_progressText) _progressText->SetText(std::to_string(xp) + "/" + std::to_string(nextRankXp));
  if (!_progressionFill) return;
  // Equal thresholds (the top rank) divide by zero: the bar is simply full.
  const double span = double(nextRankXp) - double(beforeRankXp);
  // Doubles keep the subtractions from overflowing int. With thresholds 100 and 300, 150
  // experience gives 50 / 200 = 0.25.
  const double fill = span == 0 ? 1.0 : (double(xp) - double(beforeRankXp)) / span;
  _progressionFill->SetFillAmount(Engine::Mathf::Clamp01(float(fill)));
}

void RankProgressMenu::StopAnimations() {
  _nexRankSequence.Kill();
  if (_rankIcon) {
    Tween::Kill(_rankIcon.get());
    Tween::Kill(_rankIcon->transform());
  }
}

void RankProgressMenu::ResetMenu(int xp, int nextRankXp, int beforeRankXp, Engine::Sprite* rankIcon,
                                 Engine::Sprite* nextRankIcon) {
  StopAnimations();
  if (_rankIcon) {
    // A killed sequence can leave the icon part faded or at scale zero, so both are put back along
    // with the sprite.
    _rankIcon->SetColor(Engine::Color::white());
    _rankIcon->transform()->SetLocalScale(Engine::Vector3::one());
    _rankIcon->SetSprite(rankIcon);
  }
  if (_nextRankIcon && nextRankIcon) _nextRankIcon->SetSprite(nextRankIcon);
  SetFill(xp, nextRankXp, beforeRankXp);
}

// Needs _rankIcon to be set, which NextRankAnimation checks before calling.
Tween::Handle RankProgressMenu::ScaleIcon(float scale, float duration, Tween::Ease ease) const {
  Engine::Ref<Engine::Transform> icon(_rankIcon->transform());
  return Tween::To([icon] { return icon ? icon->localScale() : Engine::Vector3::one(); },
                   [icon](Engine::Vector3 s) {
                     if (icon) icon->SetLocalScale(s);
                   },
                   Engine::Vector3::one() * scale, duration)
      .SetEase(ease);
}

void RankProgressMenu::NextRankAnimation(Engine::Sprite* icon) {
  StopAnimations();
  if (!_rankIcon) return;
  Engine::Ref<Engine::UI::Image> image = _rankIcon;
  Engine::Ref<Engine::Sprite> sprite(icon);
  Engine::Ref<Engine::ParticleSystem> particle = _newRankParticle;
  Tween::Handle fade = Tween::ToAlpha([image] { return image ? image->color() : Engine::Color::white(); },
                                      [image](Engine::Color c) {
                                        if (image) image->SetColor(c);
                                      },
                                      0.0f, kFadeTime)
                           .SetEase(Tween::Ease::InSine);
  // The fade is inserted at 0 to run beside the swell, and ends at 0.19 s, just before the
  // callback swaps the sprite at 0.2 s. The pop reaches 1.2 at 0.4 s and settles to 1 at 0.6 s.
  _nexRankSequence = Tween::NewSequence()
                         .Append(ScaleIcon(kSwellScale, kSwellTime, Tween::Ease::InSine))
                         .Insert(0, fade)
                         .AppendCallback([image, sprite, particle] {
                           if (!image) return;
                           image->SetColor(Engine::Color::white());
                           // Scale zero keeps the icon unseen now that it is opaque again, and
                           // gives the pop its starting size.
                           image->transform()->SetLocalScale(Engine::Vector3::zero());
                           image->SetSprite(sprite.get());
                           if (particle) particle->Play();
                         })
                         .Append(ScaleIcon(kPopScale, kPopTime, Tween::Ease::InOutSine))
                         .Append(ScaleIcon(1.0f, kSettleTime, Tween::Ease::InOutSine));
}

void RankProgressMenu::OnDestroy() { _nexRankSequence.Kill(); }

}  // namespace Tarnwick
