#pragma once
// Sprites: a rectangle of a texture with a pivot and a scale, the unit of 2D
// drawing in the world (SpriteRenderer) and in the interface (Image).
//
//   {"type": "Sprite", "fields": {"texture": "textures/icons.png",
//    "rect": [0, 0, 64, 64], "pivot": [0.5, 0.5], "pixelsPerUnit": 100}}
#include "platform/engine/content.h"
#include "platform/engine/math.h"
#include "platform/render/texture.h"

namespace Engine {

class Sprite : public Asset {
  TW_REFLECT(Sprite, Engine::Asset)
 public:
  template <class V>
  void Reflect(V& v) {
    Asset::Reflect(v);
    v("texture", texture);
    v("rect", rect);
    v("pivot", pivot);
    v("pixelsPerUnit", pixelsPerUnit);
  }

  // Size in world units: the rect's pixels over pixelsPerUnit.
  Vector2 size() const;
  // The rect in texture coordinates (0..1); empty without a texture.
  Rect uvRect() const;
  // The sprite's quad in its own space (the XY plane): the pivot at the origin.
  Bounds localBounds() const;

  Ref<Texture> texture;
  Rect rect;                   // pixels of the texture, origin bottom-left
  Vector2 pivot{0.5f, 0.5f};   // within the rect, 0..1
  float pixelsPerUnit = 100.0f;
};

}  // namespace Engine
