#pragma once
// The face an enemy shows: one face object per emotion, of which at most one
// is shown at a time.
#include "platform/engine/enum.h"
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"

#include <vector>

namespace Tarnwick {

enum class EnemyEmotion { Default = 0, SeeBody = 1, Alert = 2, Dead = 3 };
TW_ENUM(EnemyEmotion, Default, SeeBody, Alert, Dead)

template <Engine::NamedEnum T>
struct EmotionData {
  template <class V>
  void Reflect(V& v) {
    v("EmotionType", EmotionType);
    v("Face", Face);
  }
  T EmotionType{};
  Engine::Ref<Engine::GameObject> Face;
};

template <Engine::NamedEnum T>
class Emotion {
 public:
  template <class V>
  void Reflect(V& v) {
    v("_emotionDatas", _emotionDatas);
  }

  // Shows the face of the first entry for `emotion` and hides the others; an
  // emotion without an entry leaves the face blank rather than unchanged.
  void SetEmotion(T emotion) const {
    const EmotionData<T>* shown = nullptr;
    for (const EmotionData<T>& data : _emotionDatas) {
      if (!shown && data.EmotionType == emotion) shown = &data;
      if (data.Face) data.Face->SetActive(false);
    }
    if (shown && shown->Face) shown->Face->SetActive(true);
  }

 private:
  std::vector<EmotionData<T>> _emotionDatas;
};

}  // namespace Tarnwick
