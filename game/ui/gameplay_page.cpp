/*
 * Writes the level number, the experience and the multiplier into their texts, skipping a text
 * that is not set. Both counters take their animation from Pulse but keep separate sequences, so
 * each can be restarted or killed without the other's handle.
 */
#include "game/ui/gameplay_page.h"

#include "core/prefs/prefs_container.h"
#include "game/ui/ui_tweens.h"
#include "platform/ui/text_table.h"

#include <charconv>
#include <string>

namespace Tarnwick {

namespace {
constexpr float kPulseScale = 1.1f;
constexpr float kPulseHalfTime = 0.15f;

// The shortest text that reads back as the same float: 1.5 is "1.5", 2 is "2".
std::string FloatText(float value) {
  char buffer[32];
  // The shortest form of a float takes far fewer than 32 characters, so the conversion cannot run
  // out of room.
  auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  return std::string(buffer, end);
}

}  // namespace

void GameplayPage::OnEnable() {
  // The stored level counts from 0: a stored 4 is shown as 5.
  if (_level) _level->SetText(Engine::Texts::Format("LevelTitle", std::to_string(Core::PrefsContainer::Level() + 1)));
}

Tween::Sequence GameplayPage::Pulse(Engine::UI::Text* text) {
  Engine::Transform* t = text->transform();
  Tween::Kill(t);
  return Tween::NewSequence()
      .Append(UiTweens::ScaleTo(t, kPulseScale, kPulseHalfTime))
      .Append(UiTweens::ScaleTo(t, 1, kPulseHalfTime));
}

void GameplayPage::SetXpForLevel(int count, bool isAnimated) {
  if (!_counter) return;
  _counter->SetText(std::to_string(count));
  if (!isAnimated) return;
  _xpScaleSequence.Kill();
  _xpScaleSequence = Pulse(_counter.get());
  if (_coinFlight) _coinFlight->Fly();
}

void GameplayPage::SetXpMultiplier(float count, bool isAnimated) {
  if (!_xpMultiplier) return;
  _xpMultiplier->SetText("X" + FloatText(count));
  if (count == 1) {
    _xpMultiplierScaleSequence.Kill();
    // Zero scale hides the text while its object stays active; the next pulse brings it back
    // through 1.1 to 1.
    _xpMultiplier->transform()->SetLocalScale(Engine::Vector3::zero());
    return;
  }
  if (!isAnimated) return;
  _xpMultiplierScaleSequence.Kill();
  _xpMultiplierScaleSequence = Pulse(_xpMultiplier.get());
}

void GameplayPage::OnDestroy() {
  _xpScaleSequence.Kill();
  _xpMultiplierScaleSequence.Kill();
}

}  // namespace Tarnwick
