#include "platform/render/texture.h"

#include "platform/engine/files.h"

#include <cstring>

// The decoder's functions stay private to this file so another module that
// bundles the same single-header decoder cannot clash with it at link time.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#define STBI_FAILURE_USERMSG
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace Engine {

std::unique_ptr<Texture> Texture::LoadFile(const std::filesystem::path& file, std::string& error) {
  std::string bytes;
  if (!ReadRegularFile(file, kMaxContentFileBytes, bytes, error)) return nullptr;
  return Decode({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, error);
}

std::unique_ptr<Texture> Texture::Decode(std::span<const uint8_t> encoded, std::string& error) {
  int w = 0, h = 0, channels = 0;
  stbi_uc* decoded = encoded.size() > size_t(INT32_MAX)
                         ? nullptr
                         : stbi_load_from_memory(encoded.data(), int(encoded.size()), &w, &h, &channels, 4);
  if (!decoded) {
    error = std::string("a PNG image (the decoder says: ") + (encoded.empty() ? "empty file" : stbi_failure_reason()) + ")";
    return nullptr;
  }
  // The decoder gives the top row first; we keep the bottom row first. The
  // rows go straight into the texture: an atlas is megabytes, and every
  // extra copy of it is felt at start-up.
  auto texture = std::make_unique<Texture>();
  const size_t rowBytes = size_t(w) * 4;
  texture->width_ = w;
  texture->height_ = h;
  texture->pixels_.resize(rowBytes * size_t(h));
  for (int y = 0; y < h; ++y)
    std::memcpy(texture->pixels_.data() + size_t(y) * rowBytes, decoded + size_t(h - 1 - y) * rowBytes, rowBytes);
  stbi_image_free(decoded);
  ++texture->version_;
  return texture;
}

bool Texture::SetPixels(int width, int height, std::span<const uint8_t> rgba) {
  if (width < 0 || height < 0 || rgba.size() != size_t(width) * size_t(height) * 4) return false;
  width_ = width;
  height_ = height;
  pixels_.assign(rgba.begin(), rgba.end());
  ++version_;
  return true;
}

Color Texture::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::clear();
  const uint8_t* p = pixels_.data() + (size_t(y) * size_t(width_) + size_t(x)) * 4;
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

}  // namespace Engine
