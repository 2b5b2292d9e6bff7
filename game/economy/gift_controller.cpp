#include "game/economy/gift_controller.h"

#include "core/audio/audio_manager.h"
#include "core/prefs/prefs_container.h"

namespace Tarnwick {

namespace {
template <class T>
const T* At(const std::vector<T>& table, int index) {
  return index >= 0 && index < int(table.size()) ? &table[size_t(index)] : nullptr;
}
}  // namespace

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

}  // namespace Tarnwick
