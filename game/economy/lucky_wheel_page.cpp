/*
 * Runs the page from opening to closing. OnEnable prepares the wheel and shows the rewarded
 * button; a watched advertisement leads to Rewarded, which shows the tap-to-spin part; the tap
 * starts the wheel, and its callback reaches SpinComplete, which grants the reward and brings the
 * buttons back for another round. RandomizeWheel keeps the wheel's best indexes and the segments'
 * faces in step, so both must be set from the same draw.
 */
#include "game/economy/lucky_wheel_page.h"

#include "game/economy/gift_controller.h"
#include "game/flow/game_manager.h"
#include "game/services/advertising_manager.h"
#include "game/ui/tap_to_start.h"
#include "game/ui/ui_tweens.h"
#include "platform/engine/random.h"

#include <algorithm>
#include <string>

namespace Tarnwick {

namespace {
void Show(Engine::GameObject* part, bool shown) {
  if (part) part->SetActive(shown);
}

void StopAndClear(Engine::ParticleSystem* particles) {
  if (!particles) return;
  particles->Stop(true);
  particles->Clear(true);
}

void Play(Engine::ParticleSystem* particles) {
  if (particles) particles->Play();
}

void ShowFader(Core::UI::UiFader* fader, bool shown, bool isInst) {
  if (fader) fader->SetActive(shown, isInst);
}
}  // namespace

// --- a segment -----------------------------------------------------------------------

void LuckyWheelSegment::SetRewardData(const Tarnwick::RewardedGiftData& data) {
  _rewardedGiftData = data;
  const bool isXp = data.ChestRewardType == RewardedGiftType::Xp;
  if (_descriptionText) {
    _descriptionText->gameObject()->SetActive(isXp);
    if (isXp) _descriptionText->SetText(std::to_string(data.Xp));
  }
  // A skin reward without a gift clears the icon.
  if (_icon) _icon->SetSprite(isXp ? data.SpriteXp.get() : data.Gift ? data.Gift->Icon.get() : nullptr);
  // The pulse is stopped before the scale is reset; a running one would go on changing the scale,
  // and one stopped midway would leave the segment enlarged.
  _pulse.Kill();
  Tween::Kill(transform());
  transform()->SetLocalScale(Engine::Vector3::one());
}

void LuckyWheelSegment::ClaimReward() {
  _rewardedGiftData.ClaimReward(ChangeCondition::lucky_wheel);
  // The pulse loops without end, so an earlier one is stopped first to keep two from driving the
  // same scale.
  _pulse.Kill();
  _pulse = UiTweens::ScaleTo(Engine::Ref<Engine::Transform>(transform()), kPulseScale, kPulseDuration)
               .SetEase(Tween::Ease::InOutSine)
               .SetLoops(-1, Tween::LoopType::Yoyo);
}

bool LuckyWheelSegment::IsPulsing() const { return _pulse.IsActive(); }

void LuckyWheelSegment::OnDestroy() { _pulse.Kill(); }

// --- the page --------------------------------------------------------------------------

void LuckyWheelPage::Init() {
  if (_isInited) return;
  _isInited = true;
  _rewardedFader = Core::UI::UiFader::Of(_rewardedButton.get());
  _noThanksFader = Core::UI::UiFader::Of(_noThanksButton.get());
  // Children without the component are skipped, so an index counts segments, not children. It has
  // to agree with the index the wheel reports.
  if (_segmentsParent)
    for (int i = 0; i < _segmentsParent->childCount(); ++i)
      if (auto* segment = _segmentsParent->GetChild(i)->gameObject()->GetComponent<LuckyWheelSegment>())
        _segments.emplace_back(segment);
  Engine::Ref<LuckyWheelPage> self(this);
  if (_noThanksButton)
    _noThanksButton->onClick.Subscribe([self] {
      if (self) self->Close();
    });
  if (_rewardedButton)
    _rewardedButton->OnRewarded.Subscribe([self] {
      if (self) self->Rewarded();
    });
  if (_tapToSpinButton)
    _tapToSpinButton->onClick.Subscribe([self] {
      if (self) self->StartSpin();
    });
  // OnEnable does nothing before Init, so a page that was already active gets its opening here.
  if (gameObject()->activeInHierarchy()) OnEnable();
}

bool LuckyWheelPage::IsSpinReady() const {
  const AdvertisingManager* ads = AdvertisingManager::Instance();
  return ads && ads->IsRewardedLoaded();
}

void LuckyWheelPage::OnEnable() {
  if (!_isInited) return;
  // The wheel prepared here serves the first paid spin, which is why Rewarded must not redraw it.
  _isFirstSpeen = true;
  RandomizeWheel();
  Show(_tapToSpinParent.get(), false);
  // A delayed call left from an earlier opening could show the no-thanks button too soon.
  _delayNotThanksTween.Kill();
  ShowFader(_rewardedFader.get(), true, true);
  ShowFader(_noThanksFader.get(), false, true);
  ShowNoThanksLater();
}

void LuckyWheelPage::OnDisable() {
  if (!_isInited) return;
  ShowFader(_rewardedFader.get(), false, true);
}

void LuckyWheelPage::OnDestroy() { _delayNotThanksTween.Kill(); }

void LuckyWheelPage::ShowNoThanksLater() {
  // The delayed call holds the fader, not the page. The handle is simply overwritten below, so a
  // pending call has to be killed beforehand, as OnEnable and Rewarded do.
  Engine::Ref<Core::UI::UiFader> fader = _noThanksFader;
  _delayNotThanksTween = Tween::DelayedCall(AdvertisingManager::CurrentNoThanksDelay(), [fader] {
                           if (fader) fader->SetActive(true, false);
                         }).SetUpdate(true);
}

void LuckyWheelPage::RandomizeWheel() {
  StopAndClear(_spiningParticle.get());
  StopAndClear(_stopingParticle.get());
  StopAndClear(_rewardedParticle.get());
  // Drawn once per preparation, so all best segments offer the same reward. Needs the game manager
  // to exist.
  const RewardedGiftData best = GameManager::Instance()->GiftController()->GetBestReward(_alternativeBestReward);
  const int count = int(_segments.size());
  // More best segments than segments would never finish drawing; the
  // content check keeps designers from it, this keeps the game from hanging.
  const int bestCount = std::min(_bestRewardsCount, count);
  std::vector<int> bestIndexes;
  while (int(bestIndexes.size()) < bestCount) {
    const int index = Engine::Random::Range(0, count);
    // Repeats are dropped so the best segments are distinct: draws of 4, 4 and 9 for two places
    // give 4 and 9.
    if (std::find(bestIndexes.begin(), bestIndexes.end(), index) == bestIndexes.end()) bestIndexes.push_back(index);
  }
  if (_luckyWheel) {
    // The wheel applies its best-reward chance to these indexes, so they must be the ones whose
    // faces get the best reward below.
    _luckyWheel->SetBestRewardIndexes(bestIndexes);
    _luckyWheel->RandomizeStartRotation();
  }
  for (int i = 0; i < count; ++i) {
    if (!_segments[size_t(i)]) continue;
    const bool isBest = std::find(bestIndexes.begin(), bestIndexes.end(), i) != bestIndexes.end();
    // Without ordinary rewards every segment shows the best one. Otherwise each draws
    // independently, and the same reward may appear on several segments.
    if (isBest || _rewards.empty())
      _segments[size_t(i)]->SetRewardData(best);
    else
      _segments[size_t(i)]->SetRewardData(_rewards[size_t(Engine::Random::Range(0, int(_rewards.size())))]);
  }
}

void LuckyWheelPage::Rewarded() {
  Show(_tapToSpinParent.get(), true);
  _delayNotThanksTween.Kill();
  ShowFader(_rewardedFader.get(), false, true);
  ShowFader(_noThanksFader.get(), false, true);
  // From the second spin on, the wheel is redrawn only once the advertisement has been watched;
  // until then the claimed segment stays in view, pulsing.
  if (!_isFirstSpeen) RandomizeWheel();
  _isFirstSpeen = false;
}

void LuckyWheelPage::StartSpin() {
  // A tap during a spin is ignored; it would otherwise draw a new outcome and replace the callback
  // in mid-turn.
  if (!_luckyWheel || _luckyWheel->IsSpinning()) return;
  Show(_tapToSpinParent.get(), false);
  Play(_spiningParticle.get());
  Engine::Ref<LuckyWheelPage> self(this);
  _luckyWheel->Spin([self](int index) {
    if (self) self->SpinComplete(index);
  });
}

void LuckyWheelPage::SpinComplete(int index) {
  if (_spiningParticle) _spiningParticle->Stop(true);
  Play(_stopingParticle.get());
  // The wheel counts its own segments, so its index is checked against the page's list before use.
  if (index < 0 || index >= int(_segments.size()) || !_segments[size_t(index)]) return;
  LuckyWheelSegment& segment = *_segments[size_t(index)];
  // Read before the claim from the reward's own flag, not from the drawn indexes.
  if (segment.RewardedGiftData().IsBestReward) Play(_rewardedParticle.get());
  segment.ClaimReward();
  ShowFader(_rewardedFader.get(), true, false);
  ShowNoThanksLater();
}

void LuckyWheelPage::Close() {
  GameManager* game = GameManager::Instance();
  // The page is switched off before the start page refreshes.
  gameObject()->SetActive(false);
  if (game) game->TapToStart()->RefreshPage();
}

}  // namespace Tarnwick
