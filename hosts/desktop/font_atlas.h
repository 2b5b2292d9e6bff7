#pragma once
// Glyphs of one font face rasterised on demand into a single coverage atlas
// that the interface renderer uploads as a texture. The atlas is never
// rebuilt in the middle of a frame: when it runs out of room the glyphs that
// do not fit are left out for that frame, and the next frame starts it
// afresh with only the glyphs still shown.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Desktop {

class FontAtlas {
 public:
  static constexpr int kSize = 2048;  // texels a side, one byte each
  static constexpr int kMinPixelSize = 4;
  static constexpr int kMaxPixelSize = 256;

  struct Glyph {
    // The glyph's box in pixels about the pen on the baseline, y up.
    float left = 0, bottom = 0, right = 0, top = 0;
    float advance = 0;
    // Atlas coordinates of the box's top-left and bottom-right corners.
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    bool empty() const { return right <= left || top <= bottom; }
  };
  struct LineMetrics {
    float ascent = 0;   // above the baseline
    float descent = 0;  // below it, negative
  };

  FontAtlas();
  ~FontAtlas();
  FontAtlas(const FontAtlas&) = delete;
  FontAtlas& operator=(const FontAtlas&) = delete;

  // The first face of a TrueType or OpenType file or collection.
  bool Open(const std::filesystem::path& file, std::string& error);
  bool isOpen() const { return face_ != nullptr; }
  // The system's CJK font from the Noto packages, or empty when none is installed.
  static std::filesystem::path FindSystemFont();

  // Sizes are clamped to kMinPixelSize..kMaxPixelSize.
  static int ClampSize(int pixelSize);
  LineMetrics Metrics(int pixelSize) const;
  // The glyph at a pixel size (an em of that many pixels), rasterised on
  // first use; null when the atlas has no room left this frame.
  const Glyph* Find(char32_t codepoint, int pixelSize);
  // Empties an atlas that ran out of room in the last frame.
  void BeginFrame();

  // kSize * kSize coverage bytes, the top row first.
  const std::vector<uint8_t>& pixels() const { return pixels_; }
  // The rows written since the last ClearDirty, [first, last); empty when first >= last.
  int dirtyFirst() const { return dirtyFirst_; }
  int dirtyLast() const { return dirtyLast_; }
  void ClearDirty();

 private:
  struct Face;
  bool Place(int width, int height, int& x, int& y);
  void Reset();

  std::vector<uint8_t> file_;
  std::unique_ptr<Face> face_;
  std::vector<uint8_t> pixels_;
  std::unordered_map<uint64_t, Glyph> glyphs_;
  int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
  bool full_ = false;
  int dirtyFirst_ = 0, dirtyLast_ = 0;
};

}  // namespace Desktop
