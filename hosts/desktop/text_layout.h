#pragma once
// Lines of text placed in a box with real glyph metrics: the box's origin
// is its lower-left corner, y up, in pixels. Lines break only at "\n", as
// the headless sizes of Text count them.
#include "hosts/desktop/font_atlas.h"
#include "platform/engine/math.h"
#include "platform/ui/rect_transform.h"

#include <string>
#include <string_view>
#include <vector>

namespace Desktop {

// Code points of UTF-8 text; a malformed byte reads as U+FFFD.
std::u32string DecodeUtf8(std::string_view text);

struct TextStyle {
  int pixelSize = 14;
  float lineSpacing = 1.0f;
  Engine::UI::TextAnchor alignment = Engine::UI::TextAnchor::UpperLeft;
};

struct PlacedGlyph {
  Engine::Rect box;      // in the text box, pixels
  float u0, v0, u1, v1;  // atlas coordinates of the top-left and bottom-right corners
};

// Glyphs the atlas could not hold this frame are left out.
std::vector<PlacedGlyph> LayoutText(FontAtlas& atlas, std::string_view utf8, const TextStyle& style,
                                    Engine::Vector2 boxSize);

}  // namespace Desktop
