#include "hosts/desktop/screenshot.h"

#include "hosts/desktop/gl_api.h"

#include <algorithm>
#include <cstdint>
#include <vector>

// The encoder stays private to this file, as the decoder does in the render module.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace Desktop {

bool WriteScreenshot(const std::filesystem::path& file, int width, int height, std::string& error) {
  if (width <= 0 || height <= 0) {
    error = "nothing drawn to take a screenshot of";
    return false;
  }
  std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4);
  gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
  gl::ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  // GL reads the bottom row first; a PNG starts at the top. The window has
  // no use for alpha, so the picture shows none.
  const size_t stride = size_t(width) * 4;
  std::vector<uint8_t> image(rgba.size());
  for (size_t row = 0; row < size_t(height); ++row)
    std::copy_n(rgba.data() + (size_t(height) - 1 - row) * stride, stride, image.data() + row * stride);
  for (size_t i = 3; i < image.size(); i += 4) image[i] = 255;
  if (!stbi_write_png(file.string().c_str(), width, height, 4, image.data(), int(stride))) {
    error = file.generic_string() + ": cannot write the screenshot";
    return false;
  }
  return true;
}

}  // namespace Desktop
