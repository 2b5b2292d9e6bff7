/*
 * Works out the shape of images and the content and size of text, without drawing anything.
 * DrawRectIn fits an image into its element's rect, and FillPolygon gives the filled part in
 * fractions of that result, so neither needs the other's numbers. Text measures the string that
 * text() returns, so a keyed text is looked up before it is sized.
 */
#include "platform/ui/graphic.h"

#include "platform/ui/text_table.h"

#include <algorithm>
#include <cmath>

namespace Engine::UI {

Rect Graphic::drawRect() const {
  const RectTransform* rt = rectTransform();
  return rt ? DrawRectIn(rt->rect()) : Rect{};
}

// --- Image -------------------------------------------------------------------

namespace {

std::vector<Vector2> Box(float x0, float y0, float x1, float y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; }

// Where a ray from the centre at `deg` leaves the unit square.
Vector2 OnSquare(float deg) {
  const Vector2 d{std::cos(deg * Mathf::Deg2Rad), std::sin(deg * Mathf::Deg2Rad)};
  // Stretches the longer component to 0.5, which lands on the border: 0 degrees gives (1, 0.5), 45
  // degrees gives (1, 1). The longer one is never below about 0.7, so the division holds.
  const float reach = 0.5f / std::max(std::fabs(d.x), std::fabs(d.y));
  return Vector2{0.5f, 0.5f} + d * reach;
}

float StartAngle(FillOrigin origin) {
  switch (origin) {
    case FillOrigin::Right: return 0.0f;
    case FillOrigin::Top: return 90.0f;
    case FillOrigin::Left: return 180.0f;
    case FillOrigin::Bottom: break;
  }
  return -90.0f;
}

// The pie from `from` to `to` degrees (counter-clockwise), with the square's
// corners it passes on the way.
std::vector<Vector2> Pie(float from, float to) {
  std::vector<Vector2> out{{0.5f, 0.5f}, OnSquare(from)};
  // Corners lie at 45 degrees plus multiples of 90; the loop starts at the last one not after
  // `from`. Both bounds are strict, so a corner equal to an end is not added twice. From -180 to
  // -90 only -135 is added, giving the centre, (0, 0.5), (0, 0) and (0.5, 0).
  for (float corner = 45.0f + 90.0f * std::floor((from - 45.0f) / 90.0f); corner < to; corner += 90.0f)
    if (corner > from) out.push_back(OnSquare(corner));
  out.push_back(OnSquare(to));
  return out;
}

}  // namespace

std::vector<Vector2> Image::FillPolygon() const {
  const float f = fillAmount();
  // A full amount leaves here too, so Pie is not asked for a whole turn, where both ends would
  // meet.
  if (type_ == ImageType::Simple || f >= 1.0f) return Box(0, 0, 1, 1);
  if (f <= 0.0f) return {};
  switch (fillMethod_) {
    case FillMethod::Horizontal:
      return fillOrigin_ == FillOrigin::Right ? Box(1 - f, 0, 1, 1) : Box(0, 0, f, 1);
    case FillMethod::Vertical:
      return fillOrigin_ == FillOrigin::Top ? Box(0, 1 - f, 1, 1) : Box(0, 0, 1, f);
    case FillMethod::Radial360: {
      const float start = StartAngle(fillOrigin_);
      const float sweep = f * 360.0f;
      // Pie runs counter-clockwise only, so a clockwise fill ends at the start angle instead of
      // beginning there.
      return fillClockwise_ ? Pie(start - sweep, start) : Pie(start, start + sweep);
    }
  }
  return {};
}

Vector2 Image::preferredSize() const {
  const Sprite* s = sprite();
  return s ? Vector2{s->rect.width, s->rect.height} : Vector2{};
}

Rect Image::DrawRectIn(const Rect& elementRect) const {
  Rect r = elementRect;
  const Vector2 native = preferredSize();
  const RectTransform* rt = rectTransform();
  // The zero checks guard the divisions below; an image without a sprite has a zero size and keeps
  // the whole rect.
  if (!preserveAspect_ || !rt || native.x <= 0 || native.y <= 0 || r.width <= 0 || r.height <= 0) return r;
  const float spriteRatio = native.x / native.y;
  if (spriteRatio > r.width / r.height) {
    const float oldHeight = r.height;
    r.height = r.width / spriteRatio;
    // The pivot shares out the spare room: a 2:1 sprite in a 100 by 100 rect becomes 50 high, and
    // a pivot of 0.5 lifts it by 25.
    r.y += (oldHeight - r.height) * rt->pivot().y;
  } else {
    const float oldWidth = r.width;
    r.width = r.height * spriteRatio;
    r.x += (oldWidth - r.width) * rt->pivot().x;
  }
  return r;
}

// --- Text --------------------------------------------------------------------

namespace {

// Decodes one UTF-8 character at `i`, moving past it; a stray byte reads as itself.
char32_t NextChar(const std::string& s, size_t& i) {
  const unsigned char lead = static_cast<unsigned char>(s[i]);
  const size_t extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
  // Keeps the lead byte's payload bits: five, four or three for one, two or three further bytes.
  // 0xC3 0xA9 gives 3, then 3 * 64 + 0x29 = 0xE9.
  char32_t c = extra == 0 ? lead : lead & (0x3F >> extra);
  for (size_t k = 1; k <= extra; ++k) {
    const size_t at = i + k;
    if (at >= s.size() || (static_cast<unsigned char>(s[at]) & 0xC0) != 0x80) {
      // Only the lead is passed over, so the bytes after a broken sequence are read afresh and the
      // caller's loop still advances.
      ++i;
      return lead;
    }
    c = (c << 6) | (static_cast<unsigned char>(s[at]) & 0x3F);
  }
  i += extra + 1;
  return c;
}

bool IsWide(char32_t c) {
  return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
         (c >= 0xFFE0 && c <= 0xFFE6) || c >= 0x20000;
}

}  // namespace

const std::string& Text::text() const {
  // The table is read only when the language differs from the one last read. The returned
  // reference is to text_ itself, so its content changes with a later lookup or SetText.
  if (!key_.empty() && keyLanguage_ != Texts::Language()) {
    text_ = Texts::Get(key_);
    keyLanguage_ = Texts::Language();
  }
  return text_;
}

void Text::CheckDesign(LoadContext& context) const {
  if (key_.empty()) return;
  for (const std::string& language : Texts::Languages()) {
    // Load errors stay in this local list, so a table that does not load is reported as lacking
    // the key.
    ContentErrors errors;
    const auto* table = Content::Load<TextTable>(Texts::TablePath(language), errors);
    if (table && table->Find(key_)) continue;
    context.Push("key");
    context.Error("a key of the text table " + Texts::TablePath(language) + ", found \"" + key_ + "\"");
    context.Pop();
  }
}

Vector2 Text::preferredSize() const {
  const std::string& shown = text();
  if (shown.empty()) return {};
  float widest = 0, line = 0;
  int lines = 1;
  for (size_t i = 0; i < shown.size();) {
    const char32_t c = NextChar(shown, i);
    if (c == U'\n') {
      widest = std::max(widest, line);
      line = 0;
      ++lines;
      continue;
    }
    line += IsWide(c) ? kWideAdvance : kNarrowAdvance;
  }
  // The last line has no newline to close it. At font size 20 and line spacing 1, "ab\nc" measures
  // 20 by 48; a trailing newline counts as one more line.
  widest = std::max(widest, line);
  const float size = float(fontSize_);
  return {widest * size, float(lines) * size * kLineHeight * lineSpacing_};
}

}  // namespace Engine::UI
