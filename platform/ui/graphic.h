#pragma once
// What an element shows: images and text. Headless they are data only; the
// desktop renderer reads them through the draw list (ui/draw_list.h).
#include "platform/engine/enum.h"
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"
#include "platform/render/sprite.h"
#include "platform/ui/lookup.h"
#include "platform/ui/rect_transform.h"

#include <string>
#include <vector>

namespace Engine::UI {

// Base of everything drawn on a canvas; also what touches hit.
class Graphic : public Behaviour {
  TW_REFLECT(Graphic, Engine::Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("color", color_);
    v("raycastTarget", raycastTarget_);
  }

  Color color() const { return color_; }
  void SetColor(Color c) { color_ = c; }
  bool raycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool on) { raycastTarget_ = on; }
  // A multiplier over the colour owned by code, not by designers: the
  // pressed or disabled tint of a button, the shown/hidden check of a toggle.
  Color tint() const { return tint_; }
  void SetTint(Color c) { tint_ = c; }

  RectTransform* rectTransform() const { return Lookup<RectTransform>(gameObject()); }
  // The part of the element's rect that is drawn, in the element's coordinates.
  Rect drawRect() const;
  // The same for the element's rect as the caller already knows it.
  virtual Rect DrawRectIn(const Rect& elementRect) const { return elementRect; }
  // The size the graphic asks a layout for (zero: no opinion).
  virtual Vector2 preferredSize() const { return {}; }

 private:
  Color color_ = Color::white();
  bool raycastTarget_ = true;
  Color tint_ = Color::white();
};

enum class ImageType { Simple, Filled };
TW_ENUM(ImageType, Simple, Filled)
enum class FillMethod { Horizontal, Vertical, Radial360 };
TW_ENUM(FillMethod, Horizontal, Vertical, Radial360)
// Horizontal fills start Left or Right, vertical ones Bottom or Top, radial
// ones at any of the four; an origin a method cannot use means its first.
enum class FillOrigin { Bottom, Right, Top, Left };
TW_ENUM(FillOrigin, Bottom, Right, Top, Left)

class Image : public Graphic {
  TW_REFLECT(Image, Engine::UI::Graphic)
 public:
  template <class V>
  void Reflect(V& v) {
    Graphic::Reflect(v);
    v("sprite", sprite_);
    v("type", type_);
    v("fillMethod", fillMethod_);
    v("fillOrigin", fillOrigin_);
    v("fillAmount", fillAmount_);
    v("fillClockwise", fillClockwise_);
    v("preserveAspect", preserveAspect_);
  }

  Sprite* sprite() const { return sprite_.get(); }
  void SetSprite(Sprite* s) { sprite_.Reset(s); }
  ImageType imageType() const { return type_; }
  void SetImageType(ImageType t) { type_ = t; }
  FillMethod fillMethod() const { return fillMethod_; }
  void SetFillMethod(FillMethod m) { fillMethod_ = m; }
  FillOrigin fillOrigin() const { return fillOrigin_; }
  void SetFillOrigin(FillOrigin o) { fillOrigin_ = o; }
  // Always within 0..1, whatever was set or loaded.
  float fillAmount() const { return Mathf::Clamp01(fillAmount_); }
  void SetFillAmount(float amount) { fillAmount_ = Mathf::Clamp01(amount); }
  bool fillClockwise() const { return fillClockwise_; }
  void SetFillClockwise(bool on) { fillClockwise_ = on; }
  bool preserveAspect() const { return preserveAspect_; }
  void SetPreserveAspect(bool on) { preserveAspect_ = on; }

  // The drawn region as a polygon in fractions of drawRect() (0,0 lower
  // left, 1,1 upper right), counter-clockwise and a fan around its first
  // point; empty when nothing shows. Simple images give the whole rectangle.
  std::vector<Vector2> FillPolygon() const;
  // The rect, narrowed to the sprite's aspect (about the pivot) when asked.
  Rect DrawRectIn(const Rect& elementRect) const override;
  // The sprite's size in pixels.
  Vector2 preferredSize() const override;

 private:
  Ref<Sprite> sprite_;
  ImageType type_ = ImageType::Simple;
  FillMethod fillMethod_ = FillMethod::Radial360;
  FillOrigin fillOrigin_ = FillOrigin::Bottom;
  float fillAmount_ = 1.0f;
  bool fillClockwise_ = true;
  bool preserveAspect_ = false;
};

// Text with a font named by content path or family name. Headless there is
// no font to measure with, so sizes come from a fixed advance per character:
// half the font size, a whole one for East Asian wide characters.
class Text : public Graphic {
  TW_REFLECT(Text, Engine::UI::Graphic)
 public:
  template <class V>
  void Reflect(V& v) {
    Graphic::Reflect(v);
    v("text", text_);
    v("key", key_);
    v("font", font_);
    v("fontSize", fontSize_);
    v("alignment", alignment_);
    v("lineSpacing", lineSpacing_);
  }

  static constexpr float kNarrowAdvance = 0.5f;  // of the font size
  static constexpr float kWideAdvance = 1.0f;
  static constexpr float kLineHeight = 1.2f;

  // With a `key`, the entry of the current language's text table (read
  // again when the language changes); code that sets a text replaces it.
  const std::string& text() const;
  void SetText(std::string text) {
    text_ = std::move(text);
    key_.clear();
  }
  const std::string& key() const { return key_; }
  // Every language's table holds the key.
  void CheckDesign(LoadContext& context) const override;
  const std::string& font() const { return font_; }
  void SetFont(std::string font) { font_ = std::move(font); }
  int fontSize() const { return fontSize_; }
  void SetFontSize(int size) { fontSize_ = size; }
  TextAnchor alignment() const { return alignment_; }
  void SetAlignment(TextAnchor a) { alignment_ = a; }
  float lineSpacing() const { return lineSpacing_; }
  void SetLineSpacing(float s) { lineSpacing_ = s; }

  // Width of the longest line by height of all lines, in canvas units.
  Vector2 preferredSize() const override;

 private:
  mutable std::string text_;
  std::string key_;
  mutable std::string keyLanguage_;  // the language text_ was read in
  std::string font_;
  int fontSize_ = 14;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
  float lineSpacing_ = 1.0f;
};

}  // namespace Engine::UI
