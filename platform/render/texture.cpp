#include "platform/render/texture.h"

#include "platform/engine/files.h"
#include "platform/engine/log.h"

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

namespace {
std::string DecoderError(std::span<const uint8_t> encoded) {
  return std::string("a PNG image (the decoder says: ") + (encoded.empty() ? "empty file" : stbi_failure_reason()) +
         ")";
}

// The image as bottom row first RGBA rows into `pixels`, which it sizes.
bool DecodeImage(std::span<const uint8_t> encoded, int& width, int& height, std::vector<uint8_t>& pixels,
                 std::string& error) {
  int channels = 0;
  stbi_uc* decoded = encoded.size() > size_t(INT32_MAX)
                         ? nullptr
                         : stbi_load_from_memory(encoded.data(), int(encoded.size()), &width, &height, &channels, 4);
  if (!decoded) {
    error = DecoderError(encoded);
    return false;
  }
  // The decoder gives the top row first; we keep the bottom row first. The
  // rows go straight into the texture: an atlas is megabytes, and every
  // extra copy of it is felt at start-up.
  const size_t rowBytes = size_t(width) * 4;
  pixels.resize(rowBytes * size_t(height));
  for (int y = 0; y < height; ++y)
    std::memcpy(pixels.data() + size_t(y) * rowBytes, decoded + size_t(height - 1 - y) * rowBytes, rowBytes);
  stbi_image_free(decoded);
  return true;
}

std::span<const uint8_t> Bytes(const std::string& bytes) {
  return {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()};
}
}  // namespace

std::unique_ptr<Texture> Texture::LoadFile(const std::filesystem::path& file, std::string& error) {
  std::string bytes;
  if (!ReadRegularFile(file, kMaxContentFileBytes, bytes, error)) return nullptr;
  auto texture = std::make_unique<Texture>();
  int channels = 0;
  if (bytes.size() > size_t(INT32_MAX) ||
      !stbi_info_from_memory(Bytes(bytes).data(), int(bytes.size()), &texture->width_, &texture->height_, &channels)) {
    error = DecoderError(Bytes(bytes));
    return nullptr;
  }
  texture->encoded_ = std::move(bytes);
  ++texture->version_;
  return texture;
}

std::unique_ptr<Texture> Texture::Decode(std::span<const uint8_t> encoded, std::string& error) {
  auto texture = std::make_unique<Texture>();
  if (!DecodeImage(encoded, texture->width_, texture->height_, texture->pixels_, error)) return nullptr;
  ++texture->version_;
  return texture;
}

bool Texture::DecodeKept() const {
  if (encoded_.empty()) return false;
  const std::string encoded = std::move(encoded_);
  encoded_.clear();
  int width = 0, height = 0;  // as the header read by LoadFile says
  std::string error;
  if (DecodeImage(Bytes(encoded), width, height, pixels_, error)) return false;
  pixels_.assign(size_t(width_) * size_t(height_) * 4, 0);
  decodeProblem_ = Content::FileLabel(path()) + ": $: expected " + error;
  return true;
}

const std::vector<uint8_t>& Texture::pixels() const {
  if (DecodeKept()) Log::Error(decodeProblem_);
  return pixels_;
}

void Texture::CheckWhole(std::vector<std::string>& problems) const {
  DecodeKept();
  if (!decodeProblem_.empty()) problems.push_back(decodeProblem_);
}

bool Texture::SetPixels(int width, int height, std::span<const uint8_t> rgba) {
  if (width < 0 || height < 0 || rgba.size() != size_t(width) * size_t(height) * 4) return false;
  width_ = width;
  height_ = height;
  encoded_.clear();
  pixels_.assign(rgba.begin(), rgba.end());
  ++version_;
  return true;
}

Color Texture::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::clear();
  const uint8_t* p = pixels().data() + (size_t(y) * size_t(width_) + size_t(x)) * 4;
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

}  // namespace Engine
