#pragma once
// Textures: pixels kept in memory for whoever draws them. A texture comes
// from a PNG file in the content folder ("textures/wall.png") or from code.
//
// Pixels are 8-bit RGBA, rows from the bottom of the image up, so pixel
// (0, 0) is the bottom-left corner, as sprite rects and texture coordinates
// count.
#include "platform/engine/content.h"
#include "platform/engine/math.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Engine {

class Texture : public Asset {
  TW_REFLECT(Texture, Engine::Asset)
 public:
  // Pixels come from image files or code, never from JSON fields.
  template <class V>
  void Reflect(V& v) {
    Asset::Reflect(v);
  }

  // Reads a PNG (or another format the image decoder knows); null when the
  // file is missing or not an image, with `error` saying what was expected,
  // as content errors do. Only the image's header is read now: the pixels are
  // decoded when first asked for, since a headless run never draws them and
  // the icon atlas alone is megabytes.
  static std::unique_ptr<Texture> LoadFile(const std::filesystem::path& file, std::string& error);
  // Decodes an image file held in memory.
  static std::unique_ptr<Texture> Decode(std::span<const uint8_t> encoded, std::string& error);

  int width() const { return width_; }
  int height() const { return height_; }
  // width * height * 4 bytes, bottom row first. A file's image that turns
  // out not to decode is logged and left clear.
  const std::vector<uint8_t>& pixels() const;
  // Replaces the image; `rgba` holds width * height * 4 bytes, bottom row first.
  // Returns false (and keeps the old image) when the sizes do not match.
  bool SetPixels(int width, int height, std::span<const uint8_t> rgba);
  // Clear when outside the image.
  Color GetPixel(int x, int y) const;
  // Rises with every change of the pixels, so a GPU copy knows when it is stale.
  uint32_t version() const { return version_; }

  // check-content decodes the image now.
  void CheckWhole(std::vector<std::string>& problems) const override;

 private:
  // Decodes the file's bytes kept by LoadFile, once; true when this call
  // found that they do not decode (the problem is kept).
  bool DecodeKept() const;

  int width_ = 0;
  int height_ = 0;
  mutable std::vector<uint8_t> pixels_;
  mutable std::string encoded_;        // a file's bytes until its pixels are decoded
  mutable std::string decodeProblem_;  // the content error line when they did not decode
  uint32_t version_ = 0;
};

}  // namespace Engine
