/*
 * Rasterises glyphs when they are first asked for and packs them into one square coverage image.
 * Open loads a face and empties the atlas; Find then answers from the glyph table or draws a new
 * glyph into the place that Place gives it, widening the range of dirty rows. When the room runs
 * out a flag is raised, and BeginFrame acts on it at the next frame, so coordinates handed out
 * during a frame stay good until then.
 */
#include "hosts/desktop/font_atlas.h"

#include <algorithm>
#include <fstream>
#include <iterator>

// The rasteriser stays private to this file, as the image decoder does in
// the render module, so no other copy of it can clash at link time.
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb/stb_truetype.h>
#pragma GCC diagnostic pop

namespace Desktop {

namespace {
constexpr int kPadding = 1;  // empty texels between glyphs, so sampling never bleeds
// Where the fonts-noto-cjk package installs its faces.
const char* const kNotoFolder = "/usr/share/fonts/opentype/noto";
const char* const kFontsFolder = "/usr/share/fonts";
}  // namespace

// stbtt_fontinfo points into the font's bytes instead of copying them, which is why file_ is kept
// after Open.
struct FontAtlas::Face {
  stbtt_fontinfo info;
};

FontAtlas::FontAtlas() : pixels_(size_t(kSize) * kSize, 0) {}
// Defined here, where Face is complete, because the unique_ptr has to be able to delete it.
FontAtlas::~FontAtlas() = default;

bool FontAtlas::Open(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = file.generic_string() + ": cannot read the font";
    return false;
  }
  file_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  auto face = std::make_unique<Face>();
  // Index 0 is the first face of a collection and the only face of a plain font file; a negative
  // offset means the bytes are no font.
  const int offset = stbtt_GetFontOffsetForIndex(file_.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&face->info, file_.data(), offset)) {
    error = file.generic_string() + ": expected a TrueType or OpenType font";
    file_.clear();
    return false;
  }
  face_ = std::move(face);
  // The glyph keys do not name the face, so glyphs of an earlier face must go.
  Reset();
  return true;
}

std::filesystem::path FontAtlas::FindSystemFont() {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path preferred = fs::path(kNotoFolder) / "NotoSansCJK-Regular.ttc";
  if (fs::is_regular_file(preferred, ec)) return preferred;
  // Any other CJK face, the sans ones before the serif ones by name order.
  std::vector<fs::path> found;
  // With the error code overloads a folder that is missing or unreadable ends the search instead
  // of throwing.
  for (auto it = fs::recursive_directory_iterator(kFontsFolder, ec); !ec && it != fs::end(it); it.increment(ec)) {
    const fs::path& p = it->path();
    const std::string ext = p.extension().string();
    if ((ext == ".ttc" || ext == ".otf") && p.filename().string().find("CJK") != std::string::npos)
      found.push_back(p);
  }
  std::sort(found.begin(), found.end());
  return found.empty() ? fs::path() : found.front();
}

int FontAtlas::ClampSize(int pixelSize) { return std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize); }

FontAtlas::LineMetrics FontAtlas::Metrics(int pixelSize) const {
  if (!face_) return {};
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&face_->info, &ascent, &descent, &gap);
  // The size is that of the em, not of ascent plus descent: with 1000 units to the em, 20 pixels
  // give a scale of 0.02, and an ascent of 880 units becomes 17.6.
  const float scale = stbtt_ScaleForMappingEmToPixels(&face_->info, float(ClampSize(pixelSize)));
  return {float(ascent) * scale, float(descent) * scale};
}

const FontAtlas::Glyph* FontAtlas::Find(char32_t codepoint, int pixelSize) {
  if (!face_) return nullptr;
  pixelSize = ClampSize(pixelSize);
  // The clamped size is at most 256 and fits the low 16 bits, so the codepoint above it cannot
  // collide: 'A' (0x41) at 16 pixels gives 0x410010.
  const uint64_t key = uint64_t(codepoint) << 16 | uint64_t(pixelSize);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;

  const stbtt_fontinfo& info = face_->info;
  const int index = stbtt_FindGlyphIndex(&info, int(codepoint));
  const float scale = stbtt_ScaleForMappingEmToPixels(&info, float(pixelSize));
  int advance = 0, bearing = 0, x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  stbtt_GetGlyphHMetrics(&info, index, &advance, &bearing);
  stbtt_GetGlyphBitmapBox(&info, index, scale, scale, &x0, &y0, &x1, &y1);
  Glyph g;
  g.advance = float(advance) * scale;
  const int w = x1 - x0, h = y1 - y0;
  // A blank glyph such as a space takes no room but is still stored for its advance.
  if (w > 0 && h > 0) {
    int x = 0, y = 0;
    // A glyph that finds no place is not stored, so a later call tries it again.
    if (!Place(w, h, x, y)) return nullptr;
    stbtt_MakeGlyphBitmap(&info, &pixels_[size_t(y) * kSize + size_t(x)], w, h, kSize, scale, scale, index);
    // The rasteriser's boxes count y downwards from the baseline.
    g.left = float(x0);
    g.right = float(x1);
    // The signs flip here: a box from y0 = -12 to y1 = 3 gets top 12 and bottom -3.
    g.top = float(-y0);
    g.bottom = float(-y1);
    g.u0 = float(x) / kSize;
    g.v0 = float(y) / kSize;
    g.u1 = float(x + w) / kSize;
    g.v1 = float(y + h) / kSize;
    // An empty range must not take part in the minimum: after ClearDirty leaves 0 and 0, a glyph
    // 10 high at row 40 gives 40 to 50, not 0 to 50.
    dirtyFirst_ = dirtyFirst_ < dirtyLast_ ? std::min(dirtyFirst_, y) : y;
    dirtyLast_ = std::max(dirtyLast_, y + h);
  }
  // Map entries do not move when others are added, so the pointer holds until Reset.
  return &glyphs_.emplace(key, g).first->second;
}

bool FontAtlas::Place(int width, int height, int& x, int& y) {
  // A glyph too big for even an empty atlas does not raise full_, since starting afresh would not
  // help it.
  if (width + kPadding > kSize || height + kPadding > kSize) return false;
  if (shelfX_ + width + kPadding > kSize) {  // the next shelf
    // The next shelf starts below the tallest glyph of this one, padding included.
    shelfY_ += shelfHeight_;
    shelfX_ = 0;
    shelfHeight_ = 0;
  }
  if (shelfY_ + height + kPadding > kSize) {
    full_ = true;
    return false;
  }
  x = shelfX_;
  y = shelfY_;
  shelfX_ += width + kPadding;
  shelfHeight_ = std::max(shelfHeight_, height + kPadding);
  return true;
}

void FontAtlas::BeginFrame() {
  if (full_) Reset();
}

void FontAtlas::Reset() {
  std::fill(pixels_.begin(), pixels_.end(), uint8_t(0));
  glyphs_.clear();
  shelfX_ = shelfY_ = shelfHeight_ = 0;
  full_ = false;
  // All rows become dirty, so the uploaded copy loses the old glyphs too.
  dirtyFirst_ = 0;
  dirtyLast_ = kSize;
}

void FontAtlas::ClearDirty() { dirtyFirst_ = dirtyLast_ = 0; }

}  // namespace Desktop
