#pragma once
// Shows exactly one of several looks chosen by a skin value: a KillEffect
// for bows, a HandType for hands. Each row names a value and the objects
// (the models) of that look; selecting a value shows the objects of its
// rows and hides all the others. A row may also name a material, for looks
// that dress a model the game already shows (the hands the held bow's model
// carries) instead of showing objects of their own; the owner of the
// selector puts it on.
#include "platform/engine/object.h"
#include "platform/render/material.h"

#include <vector>

namespace Tarnwick {

template <class T>
class SkinSelector {
 public:
  struct SkinSelectorData {
    template <class V>
    void Reflect(V& v) {
      v("Type", Type);
      v("Visuals", Visuals);
      v("Material", Material);
    }

    T Type{};
    std::vector<Engine::Ref<Engine::GameObject>> Visuals;
    Engine::Ref<Engine::Material> Material;
  };

  template <class V>
  void Reflect(V& v) {
    v("_skinSelectorData", _skinSelectorData);
  }

  // Shows the rows of `type` and hides every other row. Returns the last row
  // of `type`, or an empty row when none has it.
  SkinSelectorData SelectSkin(T type) const {
    SkinSelectorData selected;
    for (const SkinSelectorData& row : _skinSelectorData) {
      if (row.Type == type) selected = row;
      for (const auto& visual : row.Visuals)
        if (visual) visual->SetActive(row.Type == type);
    }
    return selected;
  }
  // The first row of `type`, or an empty row.
  SkinSelectorData GetSkinSelectorData(T type) const {
    for (const SkinSelectorData& row : _skinSelectorData)
      if (row.Type == type) return row;
    return {};
  }
  void DisableAll() const {
    for (const SkinSelectorData& row : _skinSelectorData)
      for (const auto& visual : row.Visuals)
        if (visual) visual->SetActive(false);
  }

 private:
  std::vector<SkinSelectorData> _skinSelectorData;
};

}  // namespace Tarnwick
