/*
 * Looks up gifts in the bow, hand and experience tables and draws random ones that are still
 * locked. Selected skins are stored as table positions, which At turns into records and IndexOf
 * turns back into positions. The pointers handed out lead into the tables themselves, so they hold
 * only while those vectors stay unchanged.
 */
#include "game/economy/gift_controller.h"

#include "core/audio/audio_manager.h"
#include "core/prefs/prefs_container.h"
#include "platform/engine/random.h"

namespace Tarnwick {

namespace {
template <class T>
const T* At(const std::vector<T>& table, int index) {
  return index >= 0 && index < int(table.size()) ? &table[size_t(index)] : nullptr;
}

// Compares addresses, not contents, so a copy of a record is not found. Not found gives 0, which
// is also the position of the first entry.
template <class T>
int IndexOf(const std::vector<T>& table, const GiftData& gift) {
  for (int i = int(table.size()) - 1; i >= 0; --i)
    if (&table[size_t(i)] == &gift) return i;
  return 0;
}

template <class T>
void AddLocked(const std::vector<T>& table, std::vector<const GiftData*>& out) {
  for (const T& gift : table)
    if (gift.UnlockType == UnlockGiftType::RandomUnlock && !gift.IsOpened()) out.push_back(&gift);
}

template <class T>
const T* AnyOf(const std::vector<T>& table) {
  // The upper bound is the table's size, so the draw has to exclude it to stay in range.
  return table.empty() ? nullptr : &table[size_t(Engine::Random::Range(0, int(table.size())))];
}
}  // namespace

// A locked skin replaces the alternative completely. If the draw yields experience or nothing, the
// alternative is kept, and either way the result is marked as the best reward.
RewardedGiftData GiftController::GetBestReward(const RewardedGiftData& alternative) const {
  const GiftData* skin = GetRandomLockedSkin();
  RewardedGiftData best = alternative;
  if (skin && !dynamic_cast<const XpGiftData*>(skin)) {
    best = RewardedGiftData{};
    best.ChestRewardType = RewardedGiftType::RandomSkin;
    best.Gift = skin;
  }
  best.IsBestReward = true;
  return best;
}

void GiftController::PlayAudioByKillEffect(KillEffect killEffect) const {
  using Core::SoundKillEffect;
  Core::AudioManager* audio = Core::AudioManager::Instance();
  if (!audio) return;
  switch (killEffect) {
    case KillEffect::Default: audio->PlaySound(SoundKillEffect::Default); break;
    case KillEffect::Freese: audio->PlaySound(SoundKillEffect::Frost); break;
    case KillEffect::Electro: audio->PlaySound(SoundKillEffect::Electro); break;
    case KillEffect::Cupid: audio->PlaySound(SoundKillEffect::Cupid); break;
    case KillEffect::Poison: audio->PlaySound(SoundKillEffect::Poison); break;
    case KillEffect::NANO: audio->PlaySound(SoundKillEffect::Nano); break;
  }
}

const BowWithEffectData* GiftController::SelectedBowEffectData() const {
  return At(_bowWithEffectDatas, Core::PrefsContainer::SelectedBowIndex());
}

const HandGiftData* GiftController::SelectedHandGiftData() const {
  return At(_handGiftDatas, Core::PrefsContainer::SelectedHandIndex());
}

// The whole table is searched, so when two bows share an effect the later one is returned.
const BowWithEffectData* GiftController::GetBowData(KillEffect killEffect) const {
  const BowWithEffectData* found = nullptr;
  for (const BowWithEffectData& bow : _bowWithEffectDatas)
    if (bow.KillEffect == killEffect) found = &bow;
  return found;
}

const HandGiftData* GiftController::GetHandData(HandType handType) const {
  const HandGiftData* found = nullptr;
  for (const HandGiftData& hand : _handGiftDatas)
    if (hand.HandType == handType) found = &hand;
  return found;
}

int GiftController::GetBowDataIndex(const GiftData& gift) const { return IndexOf(_bowWithEffectDatas, gift); }

int GiftController::GetHandDataIndex(const GiftData& gift) const { return IndexOf(_handGiftDatas, gift); }

const GiftData* GiftController::GetRandomLockedSkin() const {
  std::vector<const GiftData*> candidates;
  const int kind = Core::PrefsContainer::RandomIndexGiftType();
  if (kind == 0) AddLocked(_bowWithEffectDatas, candidates);
  // Kind 0 falls back to hands once no bow is left to unlock, while kind 1 looks at hands alone.
  // With no candidate from either, an experience gift is drawn, or null comes back if that table
  // is empty.
  if (kind == 1 || candidates.empty()) AddLocked(_handGiftDatas, candidates);
  if (!candidates.empty()) return candidates[size_t(Engine::Random::Range(0, int(candidates.size())))];
  return AnyOf(_xpGiftDatas);
}

}  // namespace Tarnwick
