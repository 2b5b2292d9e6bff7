#pragma once
// Reading a file from outside the program whole. Only a regular file is
// read, and only up to a size: a path that names a folder, a device such as
// /dev/zero or /dev/urandom, a FIFO or a socket (directly or through a link)
// is refused before anything can block or stream without end.
#include <cstdint>
#include <filesystem>
#include <string>

namespace Engine {

// The most a content file (JSON, WAV, PNG) may hold: a hundred times the
// largest one the game ships.
constexpr std::uintmax_t kMaxContentFileBytes = 16u << 20;

// Fills `bytes` with the file. False otherwise, with `error` saying what
// was expected: "a readable file", "a regular file (...)" or "a file of at
// most N bytes".
bool ReadRegularFile(const std::filesystem::path& file, std::uintmax_t maxBytes, std::string& bytes,
                     std::string& error);

}  // namespace Engine
