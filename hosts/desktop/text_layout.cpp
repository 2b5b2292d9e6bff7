/*
 * Turns UTF-8 text into glyph rectangles with atlas coordinates. LayoutText decodes the bytes,
 * splits the result into lines, measures each line for its horizontal alignment, then walks a pen
 * along it and asks the atlas for each glyph. Measuring and placing use the same clamped size, so
 * widths and positions agree.
 */
#include "hosts/desktop/text_layout.h"

#include "platform/ui/graphic.h"

#include <cmath>

namespace Desktop {

std::u32string DecodeUtf8(std::string_view text) {
  constexpr char32_t kReplacement = 0xFFFD;
  std::u32string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const auto lead = uint8_t(text[i]);
    // The lead byte's high bits give the sequence length, and 0 marks a byte that cannot start
    // one: 0xC3 shifted right by 5 is 6, so it starts two bytes.
    const int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || i + size_t(length) > text.size()) {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    // The mask drops the length bits. For 0xC3 0xA9 the lead leaves 3, and 3 << 6 | 0x29 gives
    // 0xE9.
    char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
    bool ok = true;
    for (int k = 1; k < length; ++k) {
      const auto next = uint8_t(text[i + size_t(k)]);
      ok = ok && (next & 0xC0) == 0x80;
      cp = cp << 6 | (next & 0x3F);
    }
    out.push_back(ok ? cp : kReplacement);
    // After a bad continuation only the lead is skipped, so the following byte is read again and
    // may start a character of its own.
    i += ok ? size_t(length) : 1;
  }
  return out;
}

namespace {

std::vector<std::u32string> SplitLines(const std::u32string& text) {
  // Starting with one line means empty text still counts as one, and a final newline adds an empty
  // last line.
  std::vector<std::u32string> lines(1);
  for (char32_t c : text) {
    if (c == U'\n')
      lines.emplace_back();
    else if (c != U'\r')
      lines.back().push_back(c);
  }
  return lines;
}

float LineWidth(FontAtlas& atlas, const std::u32string& line, int size) {
  float width = 0;
  for (char32_t c : line)
    if (const FontAtlas::Glyph* g = atlas.Find(c, size)) width += g->advance;
  return width;
}

}  // namespace

std::vector<PlacedGlyph> LayoutText(FontAtlas& atlas, std::string_view utf8, const TextStyle& style,
                                    Engine::Vector2 boxSize) {
  std::vector<PlacedGlyph> out;
  const int size = FontAtlas::ClampSize(style.pixelSize);
  const auto lines = SplitLines(DecodeUtf8(utf8));
  const float unspaced = float(size) * Engine::UI::Text::kLineHeight;
  const float lineHeight = unspaced * style.lineSpacing;
  const Engine::Vector2 align = Engine::UI::AlignmentOf(style.alignment);
  const FontAtlas::LineMetrics metrics = atlas.Metrics(size);
  // Glyphs sit centred in a line's own height; spacing only moves the next line down.
  const float baselineBelowTop = (unspaced - (metrics.ascent - metrics.descent)) * 0.5f + metrics.ascent;
  const float blockHeight = lineHeight * float(lines.size());
  // A box 100 high with a block of 40 and align.y 0.5 gives a top of 70, so the text spans 70 to
  // 30. A block taller than its box spills out by the same rule.
  const float blockTop = boxSize.y - (boxSize.y - blockHeight) * (1.0f - align.y);
  for (size_t i = 0; i < lines.size(); ++i) {
    // Whole pixels keep the glyphs as sharp as they were rasterised.
    float pen = std::round((boxSize.x - LineWidth(atlas, lines[i], size)) * align.x);
    const float baseline = std::round(blockTop - float(i) * lineHeight - baselineBelowTop);
    for (char32_t c : lines[i]) {
      const FontAtlas::Glyph* g = atlas.Find(c, size);
      if (!g) continue;
      if (!g->empty())
        out.push_back({{std::round(pen + g->left), baseline + g->bottom, g->right - g->left, g->top - g->bottom},
                       g->u0, g->v0, g->u1, g->v1});
      // The pen keeps its fraction and only the drawn position is rounded, so rounding errors do
      // not add up along a line. Empty glyphs such as spaces advance it too.
      pen += g->advance;
    }
  }
  return out;
}

}  // namespace Desktop
