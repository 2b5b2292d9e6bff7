#pragma once
// The face an enemy shows: one face surface (a textured quad on the head, or
// the face material of a model) whose texture changes with the emotion.
#include "platform/engine/enum.h"
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"
#include "platform/render/texture.h"

#include <vector>

namespace Tarnwick {

enum class EnemyEmotion { Default = 0, SeeBody = 1, Alert = 2, Dead = 3 };
TW_ENUM(EnemyEmotion, Default, SeeBody, Alert, Dead)

template <Engine::NamedEnum T>
struct EmotionData {
  template <class V>
  void Reflect(V& v) {
    v("Texture", Texture);
    v("EmotionType", EmotionType);
  }
  Engine::Ref<Engine::Texture> Texture;
  T EmotionType{};
};

template <Engine::NamedEnum T>
class Emotion {
 public:
  template <class V>
  void Reflect(V& v) {
    v("_meshForChange", _meshForChange);
    v("_emotionDatas", _emotionDatas);
  }

  // Puts the texture of the first entry for `emotion` on the face's own
  // material; an emotion without an entry leaves the face blank rather than
  // showing the last one.
  void SetEmotion(T emotion) const {
    Engine::Renderer* face = _meshForChange.get();
    if (!face) return;
    Engine::Texture* texture = nullptr;
    for (const EmotionData<T>& data : _emotionDatas)
      if (data.EmotionType == emotion) {
        texture = data.Texture.get();
        break;
      }
    face->material()->SetMainTexture(texture);
  }

  Engine::Renderer* MeshForChange() const { return _meshForChange.get(); }

 private:
  Engine::Ref<Engine::Renderer> _meshForChange;
  std::vector<EmotionData<T>> _emotionDatas;
};

}  // namespace Tarnwick
