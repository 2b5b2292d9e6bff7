#include "economy/gift_controller.h"

#include "prefs/prefs_key.h"

namespace Tarnwick {

namespace {
template <class T>
const T* At(const std::vector<T>& table, int index) {
  return index >= 0 && index < int(table.size()) ? &table[size_t(index)] : nullptr;
}
}  // namespace

const BowWithEffectData* GiftController::SelectedBowEffectData() const {
  return At(_bowWithEffectDatas, Core::PrefsContainer::SelectedBowIndex());
}

const HandGiftData* GiftController::SelectedHandGiftData() const {
  return At(_handGiftDatas, Core::PrefsContainer::SelectedHandIndex());
}

}  // namespace Tarnwick
