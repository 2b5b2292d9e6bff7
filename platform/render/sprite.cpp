/*
 * Derives a sprite's world size, texture coordinates and quad from its pixel rect.
 */
#include "platform/render/sprite.h"

namespace Engine {

Vector2 Sprite::size() const {
  // Size zero makes SpriteRenderer::HasGeometry() false.
  if (pixelsPerUnit <= 0.0f) return {};
  return {rect.width / pixelsPerUnit, rect.height / pixelsPerUnit};
}

Rect Sprite::uvRect() const {
  const Texture* t = texture.get();
  if (!t || t->width() <= 0 || t->height() <= 0) return {};
  const float w = float(t->width()), h = float(t->height());
  return {rect.x / w, rect.y / h, rect.width / w, rect.height / h};
}

Bounds Sprite::localBounds() const {
  const Vector2 s = size();
  // Pivot (0, 0) on a 2 x 1 sprite gives centre (1, 0.5).
  const Vector2 centre{(0.5f - pivot.x) * s.x, (0.5f - pivot.y) * s.y};
  return {Vector3(centre), Vector3(s.x * 0.5f, s.y * 0.5f, 0.0f)};
}

}  // namespace Engine
