#pragma once
// The current framebuffer as a PNG file.
#include <filesystem>
#include <string>

namespace Desktop {

// Reads the pixels of the framebuffer drawn last (before it is shown) and
// writes them top row first. False with the reason when the file cannot be written.
bool WriteScreenshot(const std::filesystem::path& file, int width, int height, std::string& error);

}  // namespace Desktop
