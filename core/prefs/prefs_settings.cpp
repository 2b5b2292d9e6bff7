/*
 * Turns a key's default value into source text and edits the registry's list of keys. A PrefsData
 * hands itself to the registry, which stores a copy. Removal matches by name and type alone, so
 * default values play no part in it.
 */
#include "core/prefs/prefs_settings.h"

#include "core/prefs/prefs_key.h"

#include <algorithm>

namespace Core {

std::string DynamicValue::GetValue() const {
  switch (KeyType) {
    case PrefsEnum::Int: return std::to_string(IntValue);
    case PrefsEnum::Float: {
      // to_string writes six decimals: 0.5 gives 0.500000 and ends as 0.5f, while 2 stops at 2.0f
      // because the zero after the point stays.
      std::string text = std::to_string(FloatValue);
      // Shortest text of the value, as source would spell it.
      while (text.size() > 1 && text.back() == '0' && text[text.size() - 2] != '.') text.pop_back();
      return text + "f";
    }
    case PrefsEnum::String: return "\"" + StringValue + "\"";
    case PrefsEnum::Bool: return BoolValue ? "1" : "0";
  }
  return "";
}

bool PrefsData::IsInFile() const { return Engine::EnumParse<PrefsKey>(KeyName).has_value(); }

void PrefsData::AddKey(PrefsSettingsManager& registry) {
  IsInCustomList = true;
  registry.AddPrefsData(*this);
}

void PrefsData::RemoveKey(PrefsSettingsManager& registry) { registry.RemovePrefsData(*this); }

void PrefsSettingsManager::AddPrefsData(const PrefsData& data) {
  // Copy first: `data` may be _editingKey itself, which the next line resets.
  Keys.push_back(data);
  _editingKey = PrefsData{};
}

void PrefsSettingsManager::RemovePrefsData(const PrefsData& data) {
  auto it = std::find(Keys.begin(), Keys.end(), data);
  if (it != Keys.end()) Keys.erase(it);
}

}  // namespace Core
