#pragma once
// The key registry for tooling: the project's custom keys, from which the key
// enumeration and its typed accessors are produced at authoring time. Nothing
// reads it while the game runs.
#include "platform/engine/content.h"
#include "platform/engine/enum.h"

#include <string>
#include <vector>

namespace Core {

enum class PrefsEnum { Int = 0, Float = 1, String = 2, Bool = 3 };
TW_ENUM(PrefsEnum, Int, Float, String, Bool)

// A key's default value, of the key's type.
struct DynamicValue {
  PrefsEnum KeyType = PrefsEnum::Int;
  int IntValue = 0;
  float FloatValue = 0;
  std::string StringValue;
  bool BoolValue = false;

  template <class V>
  void Reflect(V& v) {
    v("KeyType", KeyType);
    v("IntValue", IntValue);
    v("FloatValue", FloatValue);
    v("StringValue", StringValue);
    v("BoolValue", BoolValue);
  }

  void Set(int value) { IntValue = value; }
  void Set(float value) { FloatValue = value; }
  void Set(const std::string& value) { StringValue = value; }
  void Set(const char* value) { StringValue = value; }
  void Set(bool value) { BoolValue = value; }
  // The default as source text: 5, 0.5f, "text", 1 or 0.
  std::string GetValue() const;
};

class PrefsSettingsManager;

struct PrefsData {
  std::string KeyName = "KeyName";
  PrefsEnum KeyType = PrefsEnum::Int;
  DynamicValue DefaultValue;
  bool IsInCustomList = false;

  template <class V>
  void Reflect(V& v) {
    v("KeyName", KeyName);
    v("KeyType", KeyType);
    v("DefaultValue", DefaultValue);
    v("IsInCustomList", IsInCustomList);
  }
  bool operator==(const PrefsData& o) const { return KeyName == o.KeyName && KeyType == o.KeyType; }

  // True when KeyName is one of the PrefsKey names.
  bool IsInFile() const;
  void AddKey(PrefsSettingsManager& registry);
  void RemoveKey(PrefsSettingsManager& registry);
};

class PrefsSettingsManager : public Engine::Asset {
  TW_REFLECT(PrefsSettingsManager, Engine::Asset)
 public:
  template <class V>
  void Reflect(V& v) {
    v("_editingKey", _editingKey);
    v("Keys", Keys);
  }
  // Appends `data` and starts a fresh entry to edit.
  void AddPrefsData(const PrefsData& data);
  void RemovePrefsData(const PrefsData& data);

  PrefsData _editingKey;
  std::vector<PrefsData> Keys;
};

}  // namespace Core
